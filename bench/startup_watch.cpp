// Times a program's start-up on an X display without touching the program: starts it, watches
// the root window for its top-level window to be mapped and then drawn into, asks it to close,
// and prints one line:
//   mapped_us drawn_us cpu_us maxrss_kB minflt exit_status
// The clock starts just before the process is spawned, so process start and dynamic loading
// are included. "mapped" is the MapNotify of its first top-level window; "drawn" is the first
// damage to that window after the map, which is the program's first frame. CPU time, peak
// memory and minor page faults are the child's own over its whole run, from wait4.
//   startup_watch PROGRAM [ARGS...]
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

extern char **environ;

namespace {

long long NowUs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000 + t.tv_nsec / 1'000;
}

[[noreturn]] void Fail(const char *what) {
    std::fprintf(stderr, "startup_watch: %s\n", what);
    std::exit(2);
}

struct EventDeleter {
    void operator()(xcb_generic_event_t *event) const { std::free(event); }
};
using Event = std::unique_ptr<xcb_generic_event_t, EventDeleter>;

xcb_atom_t Atom(xcb_connection_t *connection, const char *name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    if (!reply)
        Fail("cannot intern an atom");
    return reply->atom;
}

// Waits for the next X event, at most until the deadline; nullptr when none came in time.
Event NextEvent(xcb_connection_t *connection, long long deadlineUs) {
    for (;;) {
        if (Event event{xcb_poll_for_event(connection)})
            return event;
        if (xcb_connection_has_error(connection))
            Fail("lost the X connection");
        const long long left = deadlineUs - NowUs();
        if (left <= 0)
            return nullptr;
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left / 1000) + 1);
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_watch PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        Fail("cannot open the display");
    const xcb_query_extension_reply_t *damageExtension =
        xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damageExtension || !damageExtension->present)
        Fail("the display has no DAMAGE extension");
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1),
                                             nullptr));
    const uint8_t damageNotify = damageExtension->first_event + XCB_DAMAGE_NOTIFY;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = Atom(connection, "WM_DELETE_WINDOW");

    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip, so the server watches the root before the program starts.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const long long start = NowUs();
    pid_t child = 0;
    if (posix_spawn(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0)
        Fail("cannot start the program");

    std::optional<long long> mapped, drawn;
    xcb_window_t window = XCB_NONE;
    const long long deadline = start + 60'000'000;
    while (!drawn) {
        const Event event = NextEvent(connection, deadline);
        if (!event)
            break;
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            // Watch every new top-level from its creation, so its first frame cannot slip by.
            const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event.get());
            if (created->parent == root && !created->override_redirect)
                xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(connection);
        } else if (type == XCB_MAP_NOTIFY && !mapped) {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event.get());
            if (map->event == root && !map->override_redirect) {
                mapped = NowUs() - start;
                window = map->window;
            }
        } else if (type == damageNotify && mapped) {
            const auto *damage = reinterpret_cast<xcb_damage_notify_event_t *>(event.get());
            if (damage->drawable == window)
                drawn = NowUs() - start;
        }
    }

    if (window != XCB_NONE) {
        xcb_client_message_event_t close{};
        close.response_type = XCB_CLIENT_MESSAGE;
        close.format = 32;
        close.window = window;
        close.type = protocols;
        close.data.data32[0] = deleteWindow;
        close.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&close));
        xcb_flush(connection);
    }
    // A program that does not close within seconds of being asked is killed.
    int status = 0;
    rusage usage{};
    for (int waited = 0;; waited += 10) {
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child)
            break;
        if (done < 0)
            Fail("lost the program");
        if (waited >= 5000) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            break;
        }
        usleep(10'000);
    }
    xcb_disconnect(connection);

    if (!mapped || !drawn) {
        std::fprintf(stderr, "startup_watch: %s never %s its window\n", argv[1],
                     mapped ? "drew" : "mapped");
        return 1;
    }
    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1'000'000LL +
                          usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    std::printf("%lld %lld %lld %ld %ld %d\n", *mapped, *drawn, cpu, usage.ru_maxrss,
                usage.ru_minflt, exitStatus);
    return 0;
}
