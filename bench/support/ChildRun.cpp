/*
 * Spawns a program with its standard output and error joined in one pipe, drains that pipe to its
 * end, then reaps the child for its exit status and peak memory. Reading comes before waiting,
 * since a child blocked on a full pipe would never exit. Every early return leaves ok false.
 */
#include "support/ChildRun.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kuri::bench {

ChildRun runChild(const std::vector<std::string>& argv,
                  const std::function<void(const std::string& output)>& onOutput) {
    ChildRun run;
    std::vector<std::string> copy = argv;
    std::vector<char*> args;
    // args points into the strings of copy, which must stay unchanged until the spawn.
    for (std::string& a : copy)
        args.push_back(a.data());
    args.push_back(nullptr);
    int out[2];
    // An empty argv leaves only the closing null, size 1, so nothing is spawned.
    if (args.size() < 2 || pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, read() would never report end of file.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return run;
    }
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
        run.output.append(buffer, static_cast<size_t>(n));
        if (onOutput) onOutput(run.output);
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakKiB = usage.ru_maxrss;
    return run;
}

} // namespace kuri::bench
