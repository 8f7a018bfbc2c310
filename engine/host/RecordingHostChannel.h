#pragma once

#include "engine/host/HostChannel.h"

#include <memory>

namespace engine {

/// Records every host call as a "host" trace event, then forwards it to an
/// inner channel when there is one. It also knows whether a dialog is open,
/// so the simulator can answer it as the host would.
class RecordingHostChannel : public HostChannel {
public:
    explicit RecordingHostChannel(std::unique_ptr<HostChannel> inner);

    void callStatic(std::string_view className, std::string_view method, std::string_view signature,
                    const std::vector<HostArg>& args) override;

    /// True between an "alertShow" call and its answer.
    bool isDialogOpen() const { return dialogOpen_; }
    /// Answers the open dialog with `button` from another thread, the way a
    /// host does; false when no dialog is open.
    bool answerDialog(int button);

private:
    std::unique_ptr<HostChannel> inner_;
    bool dialogOpen_ = false;
};

} // namespace engine
