/*
 * Checks which log lines reach standard error under each echo setting, and that the trace sink
 * gets them whatever the setting. The helper points the standard error descriptor at a temporary
 * file, logs one debug line and one warning, then restores sink, echo and descriptor before it
 * reads the file back. The test compares that text and then looks at the lines the sink kept.
 */
#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Lines : engine::trace::Sink {
    void writeLine(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// What one debug line and one warning write to standard error under `echo`.
std::string stderrOf(engine::LogEcho echo, Lines& trace) {
    // Output buffered earlier has to leave before the switch, or it would land in the capture.
    std::fflush(stderr);
    std::FILE* capture = std::tmpfile();
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(::fileno(capture), STDERR_FILENO);
    engine::setLogEcho(echo);
    engine::trace::setSink(&trace);
    engine::logTag("main", "first frame presented");
    engine::logWarning("audio", "no sound device; sound effects are silent");
    engine::trace::setSink(nullptr);
    engine::setLogEcho(true);
    // Flushed while the descriptor still names the capture file, so no captured text slips out to
    // the real standard error.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::string text;
    // The duplicated descriptor shares its file offset with the stream, so the writes left it at
    // the end.
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(capture);
    return text;
}

} // namespace

TEST(LogEcho, DebugLinesOnlyWhenAllAreEchoedWarningsUnlessNoneAndTheTraceGetsEveryLine) {
    const std::string debug = "[main] first frame presented\n";
    const std::string warning = "[audio] no sound device; sound effects are silent\n";
    struct Case {
        engine::LogEcho echo;
        std::string echoed;
    };
    const Case cases[] = {
        {engine::LogEcho::All, debug + warning},
        {engine::LogEcho::Warnings, warning},
        {engine::LogEcho::None, ""},
    };
    for (const Case& c : cases) {
        Lines trace;
        EXPECT_EQ(stderrOf(c.echo, trace), c.echoed) << static_cast<int>(c.echo);
        ASSERT_EQ(trace.lines.size(), 2u);
        EXPECT_NE(trace.lines[0].find("first frame presented"), std::string::npos);
        EXPECT_NE(trace.lines[1].find("\"tag\":\"audio\""), std::string::npos);
    }
}
