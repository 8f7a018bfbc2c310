// kuri-storm: input storms over every screen of the table, one after the
// other with fresh seeds, for a number of seconds (make storm).
#include "App/ScreenRegistry.h"
#include "ScreenStorm.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace {

struct Args {
    double seconds = 60;
    // The clock gives a different first seed from one start to the next; main() prints it so that
    // the runs can be repeated.
    uint64_t seed = static_cast<uint64_t>(std::time(nullptr));
    int64_t frames = 30 * 60;
    std::string screen;
    std::string out = "storm-records";
    bool keep = false;
};

// Returns 2 as the exit status, apart from the 1 that main() returns for a storm that failed.
int usage(const char* why) {
    std::fprintf(stderr,
                 "kuri-storm: %s\n"
                 "usage: kuri-storm [--seconds S] [--seed N] [--frames N] [--screen NAME] "
                 "[--out DIR] [--keep]\n"
                 "  --seconds S    how long to storm (default: STORM_SECONDS, else 60)\n"
                 "  --seed N       seed of the first run; each run takes the next\n"
                 "  --frames N     simulated frames per run (default 1800)\n"
                 "  --screen NAME  storm from this screen only (default: every screen)\n"
                 "  --out DIR      folder of the record files (default storm-records)\n"
                 "  --keep         keep the record files of runs that passed\n",
                 why);
    return 2;
}

bool parse(int argc, char** argv, Args& a) {
    // Read before the flags, so --seconds overrides the environment.
    if (const char* s = std::getenv("STORM_SECONDS"); s && *s) a.seconds = std::atof(s);
    for (int i = 1; i < argc; ++i) {
        std::string_view flag = argv[i];
        if (flag == "--keep") {
            a.keep = true;
            continue;
        }
        // Flags other than --keep take a value, so one at the end of the line is an error.
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (flag == "--seconds")
            a.seconds = std::atof(value);
        else if (flag == "--seed")
            a.seed = std::strtoull(value, nullptr, 10);
        else if (flag == "--frames")
            a.frames = std::atoll(value);
        else if (flag == "--screen")
            a.screen = value;
        else if (flag == "--out")
            a.out = value;
        else
            return false;
    }
    // Zero seconds is valid and means a single pass. Zero frames is not, which also turns away a
    // --frames value that is not a number, since atoll() gives 0 for it.
    return a.seconds >= 0 && a.frames > 0;
}

} // namespace

int main(int argc, char** argv) {
    Args a;
    if (!parse(argc, argv, a)) return usage("bad arguments");
    // Checked here because the loop below skips screens of other names: with an unknown one it
    // would run nothing and still report no fault.
    if (!a.screen.empty() && !ScreenRegistry::find(a.screen)) return usage("no such screen");
    std::error_code ec;
    std::filesystem::create_directories(a.out, ec);
    if (ec) return usage("cannot create the record folder");

    // The steady clock keeps the duration right when the system time is changed during a long
    // storm.
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::printf("storm: first seed %llu, %.0f s, %lld frames a run; records in %s\n"
                "storm: kuri-storm --screen SCREEN --seed N --seconds 0 --keep repeats a run "
                "and prints its replay\n",
                static_cast<unsigned long long>(a.seed), a.seconds,
                static_cast<long long>(a.frames), a.out.c_str());
    int64_t runs = 0, frames = 0;
    engine::headless::SimDriver::LongestFrame longest; // of every run
    std::map<std::string, int64_t> reached;            // runs that reached each screen
    engine::headless::InputStorm::Counts sum;
    uint64_t seed = a.seed;
    // The time is checked only between passes, so every selected screen is stormed at least once
    // and the last pass may run past the limit. With --seconds 0 and --screen this comes to
    // exactly one run.
    do {
        for (size_t i = 0; i < ScreenRegistry::count(); ++i) {
            std::string name = ScreenRegistry::nameAt(i);
            // Skipped before a seed is taken, so that a run can be repeated alone. With --seed
            // 100, the third screen of a full pass gets seed 102, and --screen with that name and
            // --seed 102 gives it the same seed again.
            if (!a.screen.empty() && name != a.screen) continue;
            ScreenStorm::Settings s;
            s.screen = name;
            s.seed = seed++;
            // Progress follows the parity of the seed, so successive runs alternate between a
            // first launch and a player with progress.
            s.sets = ScreenStorm::progressFor(s.seed);
            s.autoplay = true;
            s.frames = a.frames;
            // The seed in the name keeps later passes from overwriting the records of earlier
            // ones.
            s.record = a.out + "/" + name + "-" + std::to_string(s.seed) + ".txt";
            // Printed before the run: after a crash, the last line names the
            // run, whose record file stays behind.
            std::printf("storm: %s seed %llu\n", name.c_str(),
                        static_cast<unsigned long long>(s.seed));
            if (a.keep)
                std::printf("replay: %s\n", ScreenStorm::replayCommand(s, KURI_SIM).c_str());
            // Output to a pipe or file is buffered, and a crash would lose the line just printed.
            std::fflush(stdout);
            ScreenStorm::Outcome out = ScreenStorm::run(s);
            if (!out.ok) {
                std::printf("storm: FAILED: %s seed %llu: %s\nreplay: %s\n", name.c_str(),
                            static_cast<unsigned long long>(s.seed), out.failure.c_str(),
                            ScreenStorm::replayCommand(s, KURI_SIM).c_str());
                // The first failure ends the program before the removal below, so its record stays
                // for the replay command even without --keep.
                return 1;
            }
            // The overload with an error code does not throw; a record that cannot be removed does
            // not stop the storm.
            if (!a.keep) std::filesystem::remove(s.record, ec);
            ++runs;
            frames += out.frames;
            // Strictly longer, so of equal frames the earliest is kept.
            if (out.longest.took > longest.took) longest = out.longest;
            // out.reached is a set, so a screen visited several times in one run adds 1 to its
            // count.
            for (const std::string& screen : out.reached)
                ++reached[screen];
            // Added field by field: a new kind of input in Counts needs a line here and a place in
            // the summary below.
            sum.taps += out.counts.taps;
            sum.drags += out.counts.drags;
            sum.touches += out.counts.touches;
            sum.presses += out.counts.presses;
            sum.backs += out.counts.backs;
            sum.pages += out.counts.pages;
            sum.lifecycle += out.counts.lifecycle;
            sum.answers += out.counts.answers;
            sum.autoplay += out.counts.autoplay;
            sum.inTransition += out.counts.inTransition;
        }
    } while (elapsed() < a.seconds);
    // int64_t is long on some platforms and long long on others; the cast makes it fit %lld on
    // both.
    auto n = [](int64_t v) { return static_cast<long long>(v); };
    std::printf("storm: %lld runs, %lld frames, %lld inputs in %.1f s, no fault\n", n(runs),
                n(frames), n(sum.total()), elapsed());
    std::printf("storm: %lld taps, %lld drags, %lld lone touches, %lld presses, %lld backs, "
                "%lld wheel turns and paging keys, %lld background/foreground, %lld answers, %lld "
                "autoplay switches; %lld inputs "
                "during transitions\n",
                n(sum.taps), n(sum.drags), n(sum.touches), n(sum.presses), n(sum.backs),
                n(sum.pages), n(sum.lifecycle), n(sum.answers), n(sum.autoplay),
                n(sum.inTransition));
    std::printf("storm: longest %s; budget %lld ms\n",
                engine::headless::SimDriver::describe(longest).c_str(),
                n(ScreenStorm::kFrameBudgetMs));
    std::printf("storm: runs that reached each screen:");
    // Goes by the table rather than the map, so a screen that no run reached is listed too:
    // operator[] gives it a count of 0.
    for (size_t i = 0; i < ScreenRegistry::count(); ++i)
        std::printf(" %s %lld", ScreenRegistry::nameAt(i), n(reached[ScreenRegistry::nameAt(i)]));
    std::printf("\n");
    return 0;
}
