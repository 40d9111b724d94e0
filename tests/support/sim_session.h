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

class SimSession {
public:
    // Starts the sim in folder with the given options (e.g. {"--seed", "7"}).
    SimSession(const std::string& folder, const std::vector<std::string>& options = {});
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    // Sends one command and returns its reply line (without the newline);
    // "<eof>" if the sim has gone.
    std::string send(const std::string& command);
    // Sends all the commands at once and then reads their replies, in order:
    // one trip to the sim instead of one for each command.
    std::vector<std::string> sendAll(const std::vector<std::string>& commands);
    // Closes the sim's input and waits for it; returns its exit status.
    int finish();

    // Conveniences built on send.
    std::string state() { return send("state"); }
    // The 640 x 350 attributes of the screen, through a PGM shot.
    std::vector<uint8_t> screen();

private:
    std::string readReply();
    pid_t pid_ = -1;
    int toSim_ = -1;
    int fromSim_ = -1;
    std::string folder_;
    std::string pending_;
    int shots_ = 0;
};

// A number field of the state JSON ("score" -> 0), or INT64_MIN if missing.
int64_t jsonNumber(const std::string& json, const std::string& field);
// A list of numbers field ("columnHeight" -> 8 numbers); nested lists are flattened.
std::vector<int64_t> jsonNumbers(const std::string& json, const std::string& field);
