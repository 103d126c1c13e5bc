// An alarm notifier for tests: keeps every message handed to it, in order.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/alarm_notifier.hpp"

namespace korvelda::testing {

class RecordingNotifier : public AlarmNotifier {
  public:
    void notify(std::string_view message) override { messages.emplace_back(message); }

    std::vector<std::string> messages;
};

}  // namespace korvelda::testing
