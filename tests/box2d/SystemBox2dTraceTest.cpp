/*
 * Runs two simulator binaries, named by KURI_SIM and KURI_SIM_SYSTEM_BOX2D, as child processes on
 * the same script and compares the files they write. Children are forked for every date and seed
 * before any is waited for, so the runs overlap. Outputs are read only after the waits, and meet
 * again through file names ending in the program's index. The code compiles only where the second
 * binary's macro is defined.
 */
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifdef KURI_SIM_SYSTEM_BOX2D

// The project's Box2D is Debian's source with the timers compiled out and
// nothing else changed: long autoplay runs, with a tree dump every 90 s,
// write the same trace and the same input record as kuri-sim linked with the
// system's library.

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Starts `argv` with its output discarded; its process id, or -1.
pid_t start(const std::vector<std::string>& argv) {
    pid_t pid = fork();
    // The parent leaves here, also with -1 when fork failed; only the child goes on.
    if (pid != 0) return pid;
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only if execv fails; _exit skips the exit handlers and stdio buffers copied from the
    // test process.
    _exit(127);
}

int finish(pid_t pid) {
    int status = 0;
    // A failed start must not reach waitpid, where -1 means any child and would take another run's
    // status.
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    // A child killed by a signal gives -1, so a crash cannot pass for exit code 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Where a binary's dynamic section names the shared Box2D it needs.
bool namesSharedBox2d(const char* program) {
    return slurp(program).find("libbox2d.so") != std::string::npos;
}

struct Case {
    const char* date;
    const char* seed;
};

} // namespace

TEST(SystemBox2d, TheTwinsLinkTheLibrariesTheyAreNamedFor) {
    EXPECT_FALSE(namesSharedBox2d(KURI_SIM)) << "kuri-sim links the project's static Box2D";
    EXPECT_TRUE(namesSharedBox2d(KURI_SIM_SYSTEM_BOX2D));
}

TEST(SystemBox2d, LongAutoplayRunsTraceTheSameAsOnTheSystemLibrary) {
    char tmpl[] = "/tmp/kuri-box2d-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    std::ostringstream script;
    script << "autoplay on\n";
    // 40 waits of 90 s make 3600 s a run, with 40 tree dumps to be counted below.
    for (int i = 0; i < 40; ++i)
        script << "wait 90\ntree\n";
    std::ofstream(dir / "long.txt") << script.str();

    const Case runs[] = {
        {"2027-03-01", "2"}, {"2027-01-15", "7"}, {"2026-12-20", "11"}, {"2027-06-30", "1234"}};
    const std::array<const char*, 2> programs = {KURI_SIM, KURI_SIM_SYSTEM_BOX2D};
    std::vector<pid_t> pids;
    for (const Case& r : runs) {
        for (size_t p = 0; p < programs.size(); ++p) {
            // Index 0 is KURI_SIM, so its first trace is 2027-03-01-2-0.jsonl.
            const std::string name = std::string(r.date) + "-" + r.seed + "-" + std::to_string(p);
            pids.push_back(
                start({programs[p], "--resources", KURI_RESOURCE_DIR, "--date", r.date, "--seed",
                       r.seed, "--trace", (dir / (name + ".jsonl")).string(), "--record",
                       (dir / (name + ".txt")).string(), (dir / "long.txt").string()}));
        }
    }
    for (pid_t pid : pids)
        EXPECT_EQ(finish(pid), 0);
    for (const Case& r : runs) {
        SCOPED_TRACE(std::string(r.date) + " seed " + r.seed);
        const std::string base = std::string(r.date) + "-" + r.seed + "-";
        for (const char* ext : {".jsonl", ".txt"}) {
            const std::string own = slurp(dir / (base + "0" + ext));
            const std::string system = slurp(dir / (base + "1" + ext));
            // Two missing or cut-short outputs could be equal, so a minimum size is required
            // first.
            ASSERT_GT(own.size(), 100000u) << ext;
            // Compared as a bool, so a mismatch does not print both files whole.
            EXPECT_TRUE(own == system) << ext << " differs from the system library's";
        }
        const std::string trace = slurp(dir / (base + "0.jsonl"));
        size_t trees = 0;
        for (size_t at = trace.find("\"ev\":\"tree\""); at != std::string::npos;
             at = trace.find("\"ev\":\"tree\"", at + 1))
            ++trees;
        EXPECT_EQ(trees, 40u);
    }
    fs::remove_all(dir);
}

#endif
