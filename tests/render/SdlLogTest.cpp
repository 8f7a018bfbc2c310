/*
 * Points descriptor 2 at a temporary file while SDL logs from two threads, then checks that the
 * file stayed empty and the log captured both messages in order.
 */
#include "engine/backends/sdl/SdlLog.h"

#include "../files/LogCapture.h"
#include "engine/platform/MainThreadQueue.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>
#include <unistd.h>

// SDL's messages, from the frame loop's thread or another, are log lines
// (which the log's echo decides to show), never printed past the log.
TEST(SdlLog, SdlsMessagesAreLogLinesNotStandardError) {
    TempDir dir;
    const std::string captured = dir.path() + "/stderr.txt";
    engine::MainThreadQueue::instance().reset();
    engine::sdl::SdlLog::routeToLog();
    LogCapture log("sdl");
    // Anything still buffered for stderr must leave before the descriptor is swapped, or it would
    // land in the file and break the empty check.
    std::fflush(stderr);
    int saved = ::dup(2);
    int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, 2);
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "on the frame loop %d", 1);
    // Joining at once means this message has been issued before the queue is drained.
    std::thread([] { SDL_LogCritical(SDL_LOG_CATEGORY_AUDIO, "on another thread"); }).join();
    engine::MainThreadQueue::instance().drain();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(file);
    // SDL's output function is process-wide, so it would otherwise outlast this test.
    SDL_LogSetOutputFunction(nullptr, nullptr);
    std::ifstream in(captured);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"on the frame loop 1", "on another thread"}));
}
