/*
 * Lets a test started as root run code as an ordinary user. testUser finds or creates the account,
 * and runAsUser forks a child that takes on its ids and hands the result back as an exit status.
 */
#include "support/test_users.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

std::optional<TestUser> testUser(const std::string& name) {
    if (geteuid() != 0) return std::nullopt;
    if (!getpwnam(name.c_str())) {
        std::string command = "useradd --system --no-create-home --shell /usr/sbin/nologin " + name + " 2>/dev/null";
        // The second lookup accepts an account that someone else created in the meantime.
        if (std::system(command.c_str()) != 0 && !getpwnam(name.c_str())) return std::nullopt;
    }
    const passwd* entry = getpwnam(name.c_str());
    if (!entry) return std::nullopt;
    return TestUser{name, entry->pw_uid, entry->pw_gid};
}

int runAsUser(const TestUser& user, const std::function<int()>& body, gid_t extraGroup) {
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        const gid_t groups[1] = {extraGroup};
        const int count = extraGroup == static_cast<gid_t>(-1) ? 0 : 1;
        // The user id changes last, since giving up root also gives up the right to set groups.
        if (setgroups(static_cast<size_t>(count), groups) != 0 || setresgid(user.gid, user.gid, user.gid) != 0 ||
            setresuid(user.uid, user.uid, user.uid) != 0)
            _exit(250);
        _exit(body());
    }
    int status = 0;
    // 250 marks a failed switch of ids, so body must keep its own results to 0..249.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 250) return -1;
    return WEXITSTATUS(status);
}

gid_t groupId(const std::string& name) {
    const group* entry = getgrnam(name.c_str());
    return entry ? entry->gr_gid : static_cast<gid_t>(-1);
}
