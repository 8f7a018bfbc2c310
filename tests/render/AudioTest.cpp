/*
 * Plays sounds by name through AudioEngine and checks the device, the trace and the log. NullAudio
 * stands in where counting is enough; MixerAudio on SDL's dummy output does the tests that need
 * decoding. The fixture builds a temporary resource root and collects trace and log lines. Engine,
 * file lookup, trace sink and log observer are process-wide, so teardown restores or detaches
 * them. Tests give the engine ownership of a device and keep a raw pointer for queries, usable
 * only while the engine holds it. The last test drives the mixer directly, so it passes full
 * paths.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/backends/headless/NullAudio.h"
#include "engine/backends/sdl/MixerAudio.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// Keeps every trace line.
class Lines : public trace::Sink {
public:
    // Copies the text, since a string_view does not own it and the tests read the lines long after
    // the call.
    void writeLine(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

/// Writes a mono 16-bit WAV of `seconds` of a quiet square wave.
void writeWav(const std::string& path, double seconds) {
    // Half a second gives 11025 samples and so 22050 data bytes; the cast drops any fraction of a
    // sample.
    const uint32_t rate = 22050, samples = static_cast<uint32_t>(rate * seconds);
    const uint32_t bytes = samples * 2;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A fatal assertion leaves only this helper, which must return void for it; the caller carries
    // on.
    ASSERT_NE(f, nullptr);
    // Writes in the host's byte order, which matches RIFF's little-endian fields on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size counts what follows this field: 36 header bytes plus the data, 22086 for half
    // a second.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1); // PCM
    u16(1);
    u32(rate);
    // Bytes per second: one channel of 2-byte samples at 22050 a second makes 44100.
    u32(rate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    // The sign flips every 50 samples, so a full wave takes 100 samples, about 220 Hz. The cast
    // wraps -2000 to 63536, which has the bits of the signed 16-bit value.
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>((i / 50) % 2 ? 2000 : -2000));
    std::fclose(f);
}

/// A resource root with "sound/click.wav" and "sound_play/16.wav", the
/// search path "sound", a trace and a log capture.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& files = FileUtils::instance();
        // Saved before anything changes: gtest runs TearDown even when an assertion below stops
        // SetUp, and it restores from these two.
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.searchPaths();
        // The single quotes keep a path with spaces as one argument for the shell.
        std::string mk = "mkdir -p '" + dir_.path() + "/sound' '" + dir_.path() + "/sound_play'";
        ASSERT_EQ(std::system(mk.c_str()), 0);
        writeWav(dir_.file("sound/click.wav"), 0.5);
        writeWav(dir_.file("sound_play/16.wav"), 0.5);
        files.setResourceRoot(dir_.path());
        files.clearSearchPaths();
        files.addSearchPath("sound");
        trace::setSink(&trace_);
        setLogObserver(
            [](std::string_view tag, std::string_view text, void* self) {
                // The lambda captures nothing, so the fixture comes back through `self`. Only the
                // "audio" tag is kept; other log lines would upset the checks for an empty log.
                if (tag == "audio") static_cast<AudioTest*>(self)->logs_.emplace_back(text);
            },
            this);
    }
    // The sink and the observer point into this fixture, so both must be detached before its
    // members are destroyed.
    void TearDown() override {
        AudioEngine::instance().setDevice(nullptr);
        trace::setSink(nullptr);
        setLogObserver(nullptr, nullptr);
        auto& files = FileUtils::instance();
        files.setResourceRoot(savedRoot_);
        files.clearSearchPaths();
        for (const auto& p : savedPaths_)
            files.addSearchPath(p);
    }

    // Matches the exact text of the event field, without spaces around the colon; a change of the
    // trace's formatting would make every count zero.
    std::vector<std::string> soundEvents() const {
        std::vector<std::string> out;
        for (const auto& l : trace_.lines)
            if (l.find("\"ev\":\"sound\"") != std::string::npos) out.push_back(l);
        return out;
    }

    TempDir dir_;
    Lines trace_;
    std::vector<std::string> logs_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

TEST_F(AudioTest, EveryPlayIsOneSoundEventNamedAsAsked) {
    auto owned = std::make_unique<headless::NullAudio>();
    headless::NullAudio* null = owned.get();
    AudioEngine& audio = AudioEngine::instance();
    audio.setDevice(std::move(owned));

    struct Case {
        const char* asked;
        bool plays;
    };
    const Case cases[] = {
        {"click.wav", true},         // through the "sound" search path
        {"sound_play/16.wav", true}, // relative to the root
        {"missing.wav", false},
        {"sound_play/99.wav", false},
    };
    // The trace is cleared each round, so the single event found belongs to this case. The name in
    // it must be the one asked for, not the path it resolved to.
    for (const Case& c : cases) {
        trace_.lines.clear();
        unsigned id = audio.playEffect(c.asked);
        auto events = soundEvents();
        if (c.plays) {
            EXPECT_GT(id, 0u) << c.asked;
            ASSERT_EQ(events.size(), 1u) << c.asked;
            EXPECT_NE(events[0].find(std::string("\"file\":\"") + c.asked + "\""),
                      std::string::npos)
                << events[0];
        } else {
            EXPECT_EQ(id, 0u) << c.asked;
            EXPECT_TRUE(events.empty()) << c.asked;
        }
    }
    // Only the two names that resolve reach the device; the misses stop in the engine.
    EXPECT_EQ(null->playCount(), 2);

    // A missing file is logged once however often it is asked for.
    logs_.clear();
    // The table above already asked for this name, so its one log line came before the clear, and
    // neither a play nor a preload may add another.
    audio.playEffect("missing.wav");
    audio.preloadEffect("missing.wav");
    EXPECT_TRUE(logs_.empty());
}

TEST_F(AudioTest, NullDeviceKeepsPreloadsAndOverlappingPlays) {
    auto owned = std::make_unique<headless::NullAudio>();
    headless::NullAudio* null = owned.get();
    AudioEngine& audio = AudioEngine::instance();
    audio.setDevice(std::move(owned));

    audio.preloadEffect("sound_play/16.wav");
    // The engine was given a name relative to the root, but the device knows the file by its full
    // path.
    EXPECT_TRUE(null->isLoaded(dir_.file("sound_play/16.wav")));
    unsigned a = audio.playEffect("sound_play/16.wav");
    unsigned b = audio.playEffect("sound_play/16.wav");
    EXPECT_NE(a, b);
    EXPECT_EQ(null->playingCount(), 2) << "a second play does not end the first";
    audio.unloadEffect("sound_play/16.wav");
    EXPECT_FALSE(null->isLoaded(dir_.file("sound_play/16.wav")));

    audio.pauseBackgroundMusic();
    EXPECT_TRUE(null->isMusicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(null->isMusicPaused());
    audio.stopAllEffects();
    EXPECT_EQ(null->playingCount(), 0);
}

TEST_F(AudioTest, WithoutADeviceEffectsAreStillTraced) {
    AudioEngine::instance().setDevice(nullptr);
    // An id above zero here means the file was found, not that anything sounds.
    EXPECT_GT(AudioEngine::instance().playEffect("click.wav"), 0u);
    EXPECT_EQ(soundEvents().size(), 1u);
}

TEST_F(AudioTest, SearchPathChangesAreNoticed) {
    AudioEngine& audio = AudioEngine::instance();
    audio.setDevice(nullptr);
    // click.wav lies in "sound" and not in the root, so without the search path it cannot be
    // found. A miss remembered past the next change of paths would fail the last check.
    FileUtils::instance().clearSearchPaths();
    EXPECT_EQ(audio.playEffect("click.wav"), 0u);
    FileUtils::instance().addSearchPath("sound");
    EXPECT_GT(audio.playEffect("click.wav"), 0u);
}

// The mixer on SDL's dummy output: real decoding and channels, no sound card.
TEST_F(AudioTest, MixerPlaysOverlapBeyondItsFirstChannels) {
    // Has to be set before the mixer opens, because SDL picks its driver when audio starts; the
    // final 1 overwrites a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    auto mixer = sdl::MixerAudio::open(why);
    if (!mixer) GTEST_SKIP() << "SDL has no dummy audio output here: " << why;
    sdl::MixerAudio* m = mixer.get();
    AudioEngine& audio = AudioEngine::instance();
    audio.setDevice(std::move(mixer));

    int first = m->channelCount();
    // Eight more plays than there are channels at the start: were there 16, this would ask for 24
    // at once and force the mixer to add some.
    int plays = first + 8;
    for (int i = 0; i < plays; ++i)
        ASSERT_GT(audio.playEffect("click.wav", false, 1, (i % 3) - 1.0f, 0.5f), 0u) << i;
    EXPECT_GT(m->channelCount(), first);
    // Counts on the loop finishing well within the clip's half second, before the first play ends
    // by itself.
    EXPECT_EQ(m->playingCount(), plays) << "no play was cut off by a later one";
    EXPECT_EQ(soundEvents().size(), static_cast<size_t>(plays));

    audio.stopAllEffects();
    EXPECT_EQ(m->playingCount(), 0);

    // A file the decoders cannot read plays nothing and emits no event.
    std::FILE* f = std::fopen(dir_.file("sound/broken.wav").c_str(), "wb");
    // The file sits in the search path, so the lookup succeeds and the refusal can only come from
    // decoding.
    ASSERT_NE(f, nullptr);
    std::fputs("not a sound", f);
    std::fclose(f);
    trace_.lines.clear();
    EXPECT_EQ(audio.playEffect("broken.wav"), 0u);
    EXPECT_TRUE(soundEvents().empty());
}

TEST_F(AudioTest, MixerDecodesTheGamesMp3s) {
    std::string root = KURI_RESOURCE_DIR;
    FileUtils::instance().setResourceRoot(root);
    // Checked before the mixer is opened, so missing sounds fail the test even on a machine where
    // the rest is skipped.
    ASSERT_FALSE(FileUtils::instance().fullPathForFilename("sound/click.mp3").empty())
        << "the resource tree has no sounds: the build makes them";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    auto mixer = sdl::MixerAudio::open(why);
    if (!mixer) GTEST_SKIP() << "SDL has no dummy audio output here: " << why;
    EXPECT_TRUE(mixer->load(FileUtils::instance().fullPathForFilename("sound/click.mp3")));
}

} // namespace

// Preloads decode on the mixer's own thread: a play waits for its file if
// it is still decoding, an unload cancels a decoding in flight, and a file
// that cannot be decoded plays nothing whenever it is asked for.
TEST_F(AudioTest, MixerPreloadsDecodeInTheBackground) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    auto mixer = sdl::MixerAudio::open(why);
    if (!mixer) GTEST_SKIP() << "SDL has no dummy audio output here: " << why;
    std::vector<std::string> files;
    for (int i = 0; i < 6; ++i) {
        files.push_back(dir_.file("sound/long" + std::to_string(i) + ".wav"));
        // Two seconds each, 88200 data bytes, give the decoder more work to be caught in and keep
        // the plays sounding until they are counted.
        writeWav(files.back(), 2.0);
    }
    std::FILE* f = std::fopen(dir_.file("sound/broken.wav").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a sound", f);
    std::fclose(f);

    // A true result means the file was accepted for decoding, not that it decoded; the broken one
    // gets the same answer.
    for (const std::string& file : files)
        EXPECT_TRUE(mixer->load(file));
    EXPECT_TRUE(mixer->load(dir_.file("sound/broken.wav"))) << "its failure shows when played";
    mixer->unload(files[1]); // still queued or decoding: dropped
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_TRUE(mixer->play(files[i], {})) << i;
    // Six, including the file unloaded above: dropping a preload does not bar a later play from
    // decoding it anew.
    EXPECT_EQ(mixer->playingCount(), static_cast<int>(files.size()));
    EXPECT_FALSE(mixer->play(dir_.file("sound/broken.wav"), {}));
    EXPECT_FALSE(mixer->play(dir_.file("sound/broken.wav"), {})) << "asked again, still nothing";
    // A mixer closed with decodings queued ends them first.
    for (const std::string& file : files)
        mixer->load(file + ".again");
    // Closes the mixer here, with work possibly still queued. The ".again" paths name no files, so
    // those decodings cannot succeed either, and closing has to end all the same.
    mixer.reset();
}
