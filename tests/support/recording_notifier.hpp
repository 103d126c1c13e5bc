// An alarm notifier for tests: keeps every message handed to it, and its kind, in order.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/alarm_notifier.hpp"

namespace korvelda::testing {

class RecordingNotifier : public AlarmNotifier {
  public:
    void notify(std::string_view message, AlarmKind kind) override {
        messages.emplace_back(message);
        kinds.push_back(kind);
    }

    std::vector<std::string> messages;
    std::vector<AlarmKind> kinds;
};

}  // namespace korvelda::testing
