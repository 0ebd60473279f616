#pragma once
// Ends the test program when a test has not disarmed it in time: a session
// that hangs then fails, naming what it waited for, rather than blocking the
// suite until its timeout.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class Watchdog {
public:
    Watchdog(std::chrono::seconds Limit, std::string What)
        : m_what(std::move(What)), m_thread([this, Limit] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, Limit, [this] { return m_disarmed; })) {
                  std::fprintf(stderr, "watchdog: %s did not end within %lld s\n", m_what.c_str(),
                               static_cast<long long>(Limit.count()));
                  std::abort();
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_disarmed = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_disarmed = false;
    std::thread m_thread;
};

} // namespace testsupport
