// A private X display for one test (an Xvfb server started by the test and ended with it),
// the programs a test starts on it, and the X tools that drive them as a person would
// (xdotool for the pointer and the keys, xwininfo for window places, import for pictures).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace kivo::sdl2_test {

using namespace std::chrono_literals;

// The output of a command and its exit code.
struct CommandResult {
    int exit_code = -1;
    std::string out;
};
// Runs `argv` with `display` as its DISPLAY (none: no display at all) and waits for it.
CommandResult run_command(const std::vector<std::string>& argv,
                          const std::optional<std::string>& display);

// Whether a program is on the PATH.
bool have_program(const std::string& name);

class XServer {
  public:
    // Starts Xvfb with one screen of the given size; check running() afterwards.
    explicit XServer(int width = 1280, int height = 1024);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool running() const { return m_pid > 0 && !m_display.empty(); }
    const std::string& display() const { return m_display; }

    CommandResult run(const std::vector<std::string>& argv) const {
        return run_command(argv, m_display);
    }
    // xdotool with these arguments; true when it succeeded.
    bool xdotool(const std::vector<std::string>& arguments) const;
    // The X window id of the first mapped window whose title is `title`, waiting for it.
    std::optional<std::string> find_window(const std::string& title,
                                           std::chrono::milliseconds timeout = 5s) const;

    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Geometry&) const = default;
    };
    std::optional<Geometry> window_geometry(const std::string& window_id) const;
    // The window's geometry once it is `expected` (a program's move reaches the X server a
    // little after the program says it made it), or the last one read after `timeout`.
    std::optional<Geometry> window_geometry_once(const std::string& window_id,
                                                 const Geometry& expected,
                                                 std::chrono::milliseconds timeout = 3s) const;

    // The screen's pixels (RGB, 3 bytes each, rows `width` pixels long).
    struct Picture {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgb;
        std::uint32_t at(int x, int y) const; // 0xRRGGBB
    };
    // Takes a picture of the whole screen and also keeps it as `png_path` for a person.
    std::optional<Picture> screenshot(const std::string& png_path) const;

  private:
    pid_t m_pid = -1;
    std::string m_display;
};

// A PNG file's pixels.
std::optional<XServer::Picture> read_png(const std::string& path);

// A program started on a display, its standard output read line by line as it comes.
class Child {
  public:
    Child(const std::string& path, const std::optional<std::string>& display,
          const std::vector<std::string>& arguments = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The first line (whole output line) that starts with `prefix`, waiting for it.
    std::optional<std::string> wait_for_line(const std::string& prefix,
                                             std::chrono::milliseconds timeout = 10s);
    // Every line read so far.
    std::vector<std::string> lines();
    // The exit code, once the program has ended within `timeout`; nullopt if it did not.
    std::optional<int> wait_for_exit(std::chrono::milliseconds timeout = 10s);
    std::string error_output();

  private:
    void read_output(int fd, bool is_stdout);

    pid_t m_pid = -1;
    std::optional<int> m_exit_code;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
    int m_streams_ended = 0; // standard output and error read to their end
    std::string m_errors;
    std::thread m_out_reader, m_err_reader;
};

// The directory where a test leaves its pictures for a person to look at.
std::string picture_directory();

} // namespace kivo::sdl2_test
