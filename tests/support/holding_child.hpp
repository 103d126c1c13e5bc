// Another process that takes something (a lock) and holds it until the test kills it: what a
// second program beside the one under test looks like to a lock.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace korvelda::testing {

class HoldingChild {
  public:
    // Forks a child that runs `take` and says whether it holds; the child then waits until it
    // is killed, so what `take` took must outlive it (made with new: the child never returns).
    // held() is known once the constructor returns.
    explicit HoldingChild(const std::function<bool()>& take) {
        int said[2];
        if (::pipe(said) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(said[0]);
            const char answer = take() ? 'H' : '?';
            (void)!::write(said[1], &answer, 1);
            ::pause();
            ::_exit(0);
        }
        ::close(said[1]);
        char answer = 0;
        held_ = pid_ > 0 && ::read(said[0], &answer, 1) == 1 && answer == 'H';
        ::close(said[0]);
    }
    HoldingChild(const HoldingChild&) = delete;
    HoldingChild& operator=(const HoldingChild&) = delete;
    ~HoldingChild() { kill(); }

    bool held() const { return held_; }

    // Ends the child at once, as a program killed with SIGKILL ends.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    bool held_ = false;
};

}  // namespace korvelda::testing
