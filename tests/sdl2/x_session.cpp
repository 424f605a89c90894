/*
 * Runs programs with fork and exec and gathers what they say through pipes. Every program goes
 * through spawn; run_command reads one to its end and hands back its exit code, while Child leaves
 * the reading to two threads that fill lists shared under m_mutex and signal m_changed. XServer
 * keeps its server as a bare process and talks to it by running X tools with its display name. A
 * pipe reports its end when no process holds its write end, so our copy is closed right after each
 * spawn.
 */
#include "x_session.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <png.h>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kivo::sdl2_test {
namespace {

// The environment of a child: ours with DISPLAY set or removed.
std::vector<std::string> child_environment(const std::optional<std::string>& display) {
    // The three variables are dropped before being set again, so the child gets no second entry of
    // the same name and, without a display, finds no Wayland one either.
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view text{*entry};
        if (text.starts_with("DISPLAY=") || text.starts_with("WAYLAND_DISPLAY=") ||
            text.starts_with("LSAN_OPTIONS="))
            continue;
        env.emplace_back(text);
    }
    if (display) env.push_back("DISPLAY=" + *display);
#ifdef KIVO_LSAN_SUPPRESSIONS
    // Programs under the leak checker: what SDL's libraries keep until the end is theirs.
    env.push_back("LSAN_OPTIONS=suppressions=" KIVO_LSAN_SUPPRESSIONS);
#endif
    return env;
}

// Makes the null-ended array execve expects. The pointers lead into the strings themselves, so the
// vector given must outlive the result and stay unchanged.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (auto& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// The program's path as the shell would find it on PATH.
std::string resolve(const std::string& program) {
    // A name with a slash is taken as a path already. A name found nowhere comes back as it is,
    // and a failing execve then shows as exit code 127.
    if (program.find('/') != std::string::npos) return program;
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = dir + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return program;
}

// Starts a program with its standard output and error going to the given descriptors
// (-1: /dev/null) and `extra` duplicated as descriptor 3 when not -1. The program is
// killed when the test process ends, however it ends, so a crashed or timed-out test never
// leaves an X server or a program behind.
pid_t spawn(std::vector<std::string> argv, const std::optional<std::string>& display, int out,
            int err, int extra = -1) {
    // Everything that allocates memory is done before the fork: another thread could hold the
    // allocator's lock at that moment, and the child would wait for it for ever.
    const std::string path = resolve(argv[0]);
    auto env = child_environment(display);
    auto args = pointers(argv);
    auto envp = pointers(env);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // The child: only calls that are safe between fork and exec.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent ended before prctl took effect, no signal would come any more; a changed
    // parent id tells of that.
    if (getppid() != parent) _exit(127);
    const int null_in = open("/dev/null", O_RDONLY);
    const int null_out = open("/dev/null", O_WRONLY);
    // The copies dup2 makes lack the close-on-exec flag, so they reach the program while the pipe
    // ends opened with O_CLOEXEC close at execve.
    dup2(null_in, 0);
    dup2(out >= 0 ? out : null_out, 1);
    dup2(err >= 0 ? err : null_out, 2);
    if (extra >= 0) dup2(extra, 3);
    execve(path.c_str(), args.data(), envp.data());
    _exit(127);
}

std::string read_all(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t got;
    // Stops at end of file (0) as well as at an error (-1), keeping what was read until then.
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

// Follows the shell's custom for a program ended by a signal: SIGKILL, number 9, gives 137.
int exit_code_of(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

CommandResult run_command(const std::vector<std::string>& argv,
                          const std::optional<std::string>& display) {
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return {};
    const pid_t pid = spawn(argv, display, pipe_fds[1], -1);
    close(pipe_fds[1]);
    CommandResult result;
    // Read before waiting: a program that writes more than the pipe holds stops until someone
    // reads, so waiting first could block both sides.
    result.out = read_all(pipe_fds[0]);
    close(pipe_fds[0]);
    // With no process started the exit code stays at -1, which differs from the 127 of a program
    // that could not be executed.
    if (pid < 0) return result;
    int status = 0;
    waitpid(pid, &status, 0);
    result.exit_code = exit_code_of(status);
    return result;
}

bool have_program(const std::string& name) {
    return run_command({"sh", "-c", "command -v " + name}, std::nullopt).exit_code == 0;
}

XServer::XServer(int width, int height) {
    // Each early return leaves m_pid at -1 and m_display empty, so running() is false.
    if (!have_program("Xvfb")) return;
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    m_pid =
        spawn({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
              std::nullopt, -1, -1, pipe_fds[1]);
    // With our write end closed, a server that dies early makes the read below return 0 and ends
    // the loop, rather than using up the ten seconds.
    close(pipe_fds[1]);
    // Xvfb writes the display number it took once it accepts clients.
    std::string number;
    pollfd wait{pipe_fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
        // Waits at most 100 ms at a time so that the deadline is looked at again even when nothing
        // arrives.
        if (poll(&wait, 1, 100) <= 0) continue;
        char c;
        if (read(pipe_fds[0], &c, 1) != 1) break;
        number.push_back(c);
    }
    close(pipe_fds[0]);
    // Only a number ended by its newline counts, since a cut one could name another display: "57"
    // and a newline give ":57". Otherwise m_display stays empty, and the destructor still ends the
    // process.
    if (!number.empty() && number.back() == '\n') {
        number.pop_back();
        m_display = ":" + number;
    }
}

XServer::~XServer() {
    if (m_pid <= 0) return;
    // SIGTERM rather than SIGKILL lets the server shut down in order; waitpid then collects it so
    // that no zombie is left.
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
}

bool XServer::xdotool(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run(argv).exit_code == 0;
}

std::optional<std::string> XServer::find_window(const std::string& title,
                                                std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // The title is used as a regular expression, anchored at both ends so that "Note" does not
        // match "Notes"; characters special to such expressions keep their meaning.
        auto found = run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
        std::istringstream lines(found.out);
        std::string id;
        if (found.exit_code == 0 && std::getline(lines, id) && !id.empty()) return id;
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

std::optional<XServer::Geometry> XServer::window_geometry(const std::string& window_id) const {
    auto info = run({"xwininfo", "-id", window_id});
    if (info.exit_code != 0) return std::nullopt;
    Geometry g;
    // Takes the number after the first place the label occurs: atoi skips the blanks and stops at
    // the first character that is no digit, so "Width: 640" gives 640. The case of letters
    // matters, which keeps "Border width:" apart.
    auto field = [&](const std::string& name) -> std::optional<int> {
        auto at = info.out.find(name);
        if (at == std::string::npos) return std::nullopt;
        return std::atoi(info.out.c_str() + at + name.size());
    };
    auto x = field("Absolute upper-left X:"), y = field("Absolute upper-left Y:");
    auto w = field("Width:"), h = field("Height:");
    if (!x || !y || !w || !h) return std::nullopt;
    g = {*x, *y, *w, *h};
    return g;
}

std::optional<XServer::Geometry>
XServer::window_geometry_once(const std::string& window_id, const Geometry& expected,
                              std::chrono::milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    // One reading is made before the clock is looked at, so even a zero timeout gives a geometry
    // if the window has one.
    auto geometry = window_geometry(window_id);
    while (!(geometry && *geometry == expected) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        geometry = window_geometry(window_id);
    }
    return geometry;
}

std::uint32_t XServer::Picture::at(int x, int y) const {
    // Outside the picture the answer has its top byte set, which no real pixel has, so it equals
    // no colour.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
    // In a picture 1280 wide, the pixel (2, 1) starts at byte (1280 + 2) * 3 = 3846.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          3;
    return (std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
}

std::optional<XServer::Picture> XServer::screenshot(const std::string& png_path) const {
    if (run({"import", "-window", "root", png_path}).exit_code != 0) return std::nullopt;
    return read_png(png_path);
}

std::optional<XServer::Picture> read_png(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    // Set between the two read calls: it makes libpng convert whatever the file holds to three
    // bytes a pixel, and PNG_IMAGE_SIZE below counts with it.
    image.format = PNG_FORMAT_RGB;
    XServer::Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows without padding, as Picture::at reckons them.
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

Child::Child(const std::string& path, const std::optional<std::string>& display,
             const std::vector<std::string>& arguments) {
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return;
    }
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    m_pid = spawn(argv, display, out[1], err[1]);
    close(out[1]);
    close(err[1]);
    // One thread for each stream, so a program filling one pipe is not held up while the other is
    // read. Each thread owns its read end and closes it.
    m_out_reader = std::thread([this, fd = out[0]] { read_output(fd, true); });
    m_err_reader = std::thread([this, fd = err[0]] { read_output(fd, false); });
}

Child::~Child() {
    // A zero timeout still asks once, so a program that has already ended is collected and its
    // process id, which may be reused, gets no signal.
    if (m_pid > 0 && !wait_for_exit(0ms)) {
        kill(m_pid, SIGKILL);
        wait_for_exit(5s);
    }
    // The threads use this object's members, and destroying a std::thread that is still joinable
    // would terminate the test, so both are joined here.
    if (m_out_reader.joinable()) m_out_reader.join();
    if (m_err_reader.joinable()) m_err_reader.join();
}

void Child::read_output(int fd, bool is_stdout) {
    // Keeps the start of a line until its newline comes: "sho" followed by "wn 0", a newline and
    // "re" adds the line "shown 0" and leaves "re" waiting.
    std::string pending;
    char buffer[1024];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        std::lock_guard lock(m_mutex);
        if (!is_stdout) {
            m_errors.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            m_lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        m_changed.notify_all();
    }
    close(fd);
    std::lock_guard lock(m_mutex);
    // Counted after the last text is stored, so a count of 2 tells wait_for_exit that the output
    // is complete.
    ++m_streams_ended;
    m_changed.notify_all();
}

std::optional<std::string> Child::wait_for_line(const std::string& prefix,
                                                std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    std::optional<std::string> found;
    // The condition is tested before any waiting, so a line that came earlier is found at once.
    // Lines are not used up: asking again for the same prefix gives the same line.
    m_changed.wait_for(lock, timeout, [&] {
        for (const auto& line : m_lines)
            if (line.starts_with(prefix)) {
                found = line;
                return true;
            }
        return false;
    });
    return found;
}

std::vector<std::string> Child::lines() {
    std::lock_guard lock(m_mutex);
    // Returns a copy made under the lock, since the reader thread may be adding lines meanwhile.
    return m_lines;
}

std::optional<int> Child::wait_for_exit(std::chrono::milliseconds timeout) {
    // A process can be collected only once, so its code is remembered for later calls, the
    // destructor's among them.
    if (m_exit_code) return m_exit_code;
    if (m_pid <= 0) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        int status = 0;
        // WNOHANG makes waitpid return 0 at once while the program runs, which leaves the time
        // limit to this loop.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_exit_code = exit_code_of(status);
            // What the program wrote last may still be in the pipes: read it all before
            // telling of the end (a while at most, in case a program of its own holds them).
            std::unique_lock lock(m_mutex);
            m_changed.wait_for(lock, 2s, [&] { return m_streams_ended == 2; });
            return m_exit_code;
        }
        std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

std::string Child::error_output() {
    std::lock_guard lock(m_mutex);
    return m_errors;
}

std::string picture_directory() {
    const auto dir = std::filesystem::current_path() / "pictures";
    // Does nothing when the directory is already there, and throws when it cannot be made.
    std::filesystem::create_directories(dir);
    return dir.string();
}

} // namespace kivo::sdl2_test
