// A printer for tests: keeps every printout handed to it, in order, and can be told to
// refuse them with a reason or to end the program while it prints.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/printer.hpp"
#include "core/terminal.hpp"

namespace korvelda::testing {

class RecordingPrinter : public Printer {
  public:
    PrintResult print(std::string_view bytes) override {
        jobs.emplace_back(bytes);
        if (duringPrint) duringPrint();
        if (endingSignal_) throw TerminationRequest{*endingSignal_};
        if (failure_) return PrintResult::notReady(*failure_);
        return PrintResult::done();
    }

    // Every later printout is refused with this reason ("Not a directory").
    void failWith(std::string reason) { failure_ = std::move(reason); }
    // Every later printout ends the program as this signal would, while it prints.
    void endWith(int signal) { endingSignal_ = signal; }

    // Called as each printout arrives: a test can look at the screen of that moment.
    std::function<void()> duringPrint;
    // Every printout handed over, refused ones included.
    std::vector<std::string> jobs;
    // All of them one after the other, as a file appended to would hold them.
    std::string printed() const {
        std::string all;
        for (const std::string& job : jobs) all += job;
        return all;
    }

  private:
    std::optional<std::string> failure_;
    std::optional<int> endingSignal_;
};

}  // namespace korvelda::testing
