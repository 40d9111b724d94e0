// Players other than the one running the tests: real accounts, made when
// missing (which needs root), and code run as one of them in a child process.
#pragma once
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

struct TestUser {
    std::string name;
    uid_t uid = 0;
    gid_t gid = 0;
};

// The account name, made with useradd when it does not exist yet. None when
// the tests do not run as root.
std::optional<TestUser> testUser(const std::string& name);

// Runs body in a child process as user (with extraGroup as its one
// supplementary group when it is not -1); the child's exit status is body's
// answer, or -1 when it could not become the user or did not exit.
int runAsUser(const TestUser& user, const std::function<int()>& body, gid_t extraGroup = static_cast<gid_t>(-1));

// The numeric id of a group, or -1.
gid_t groupId(const std::string& name);
