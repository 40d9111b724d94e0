// Drives a zorbelkan-sim process from a test: one command in, one reply out.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with the object.
struct TempFolder {
    std::string path;
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string file(const std::string& name) const { return path + "/" + name; }
};

// Copies the built zobl.fnt into a folder.
void copyBuiltFont(const std::string& folder);

std::vector<uint8_t> readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// One 28-byte record of "Zobl.dat": the name (up to 8 letters) and score of
// a round-1 Novice entry of 12-20-2026.
std::vector<uint8_t> highScoreRecord(const std::string& name, int32_t score);

// Every command a session sent and every reply it got, in order.
struct SimTranscript {
    std::vector<std::string> commands;
    std::vector<std::string> replies;
};

class SimSession {
public:
    // Starts the sim in folder with the given options (e.g. {"--seed", "7"});
    // or another program that speaks as it does, for a benchmark.
    SimSession(const std::string& folder, const std::vector<std::string>& options = {},
               const std::string& program = ZORBELKAN_SIM);
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    // Sends one command and returns its reply line (without the newline);
    // "<eof>" if the sim has gone, "<timeout>" if it gave no reply for minutes
    // (it is then stopped).
    std::string send(const std::string& command);
    // Sends all the commands at once and reads their replies, in order: one
    // trip to the sim instead of one for each command. However many there
    // are, the replies are read while the commands are still going in.
    std::vector<std::string> sendAll(const std::vector<std::string>& commands);
    // From now on every command and reply is also added to transcript.
    void keepTranscript(SimTranscript* transcript) { transcript_ = transcript; }
    // Closes the sim's input and waits for it; returns its exit status.
    int finish();

    // Conveniences built on send.
    std::string state() { return send("state"); }
    // The 640 x 350 attributes of the screen, through a PGM shot.
    std::vector<uint8_t> screen();

private:
    std::string readReply(const std::string& command);
    // Stops a sim that owes the reply to command for too long.
    void giveUp(const std::string& command);
    // Takes a whole reply from what has been read, if one is there.
    bool takeReply(std::string& reply);
    bool readSome();
    pid_t pid_ = -1;
    int toSim_ = -1;
    int fromSim_ = -1;
    std::string folder_;
    // Replies read but not yet taken: bytes pendingAt_..pendingEnd_ of pending_.
    std::vector<char> pending_;
    size_t pendingAt_ = 0;
    size_t pendingEnd_ = 0;
    int shots_ = 0;
    SimTranscript* transcript_ = nullptr;
};

// A number field of the state JSON ("score" -> 0), or INT64_MIN if missing.
int64_t jsonNumber(const std::string& json, const std::string& field);
// A list of numbers field ("columnHeight" -> 8 numbers); nested lists are flattened.
std::vector<int64_t> jsonNumbers(const std::string& json, const std::string& field);
