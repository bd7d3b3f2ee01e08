// Offers a file's bytes on the X clipboard the way a desktop program's copy does: the targets
// UTF8_STRING, text/plain;charset=utf-8, text/plain, STRING and TEXT (all the same bytes, which
// must be UTF-8; the benchmark's texts are ASCII), TARGETS and TIMESTAMP; a text larger than
// the server takes in one request goes out in INCR chunks. Prints "ready" once it owns the
// clipboard and exits when another program takes it over or on SIGTERM.
//   clipboard_owner FILE
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every failure before "ready" ends here or in the usage check with status 2, while losing the
// clipboard later gives 0, so a caller can tell the two apart. std::exit skips the destructors of
// main's locals; the server drops the window when the connection closes with the process.
[[noreturn]] void Fail(const char *what) {
    std::fprintf(stderr, "clipboard_owner: %s\n", what);
    std::exit(2);
}

// Waits for the server's answer on each call, so it is used in the setup and not in the event
// loop. The 0 asks the server to create the atom if no client has named it yet. The reply is
// malloc'd by xcb, hence std::free as the deleter.
xcb_atom_t Atom(xcb_connection_t *connection, const char *name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    if (!reply)
        Fail("cannot intern an atom");
    return reply->atom;
}

// A transfer in INCR chunks: the requestor deletes the property to ask for the next chunk.
struct Transfer {
    // Where the requestor reads the chunks and which text target it asked for; both must stay the
    // same from the first chunk to the last.
    xcb_atom_t property = 0;
    xcb_atom_t type = 0;
    // Bytes already written, from 0 up to the text's size.
    std::size_t offset = 0;
};

} // namespace

// After the setup a single loop serves everything. A chunked transfer advances by one chunk per
// event, so several requestors can be served side by side.
int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: clipboard_owner FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
        Fail("cannot read the file");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even when it fails, so the error has to be asked for
    // rather than a null tested.
    if (xcb_connection_has_error(connection))
        Fail("cannot connect to the X display");
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    // Without this mask the append below would bring no PropertyNotify, and the wait for a
    // timestamp would not end.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK, &events);

    const xcb_atom_t clipboard = Atom(connection, "CLIPBOARD");
    const xcb_atom_t targets = Atom(connection, "TARGETS");
    const xcb_atom_t timestamp = Atom(connection, "TIMESTAMP");
    const xcb_atom_t incr = Atom(connection, "INCR");
    const std::vector<xcb_atom_t> textTypes = {
        Atom(connection, "UTF8_STRING"), Atom(connection, "text/plain;charset=utf-8"),
        Atom(connection, "text/plain"), XCB_ATOM_STRING, Atom(connection, "TEXT")};
    std::vector<xcb_atom_t> offered = {targets, timestamp};
    offered.insert(offered.end(), textTypes.begin(), textTypes.end());

    // A chunk well below the largest request the server takes, as toolkits choose it.
    const std::size_t maximum = xcb_get_maximum_request_length(connection) * 4;
    // The request length is counted in 4-byte units. With 65,535 units, maximum is 262,140 bytes
    // and a chunk 65,535; with a large maximum the 262,144-byte cap applies.
    const std::size_t chunk = std::min<std::size_t>(maximum / 4, 256 * 1024);

    // The ownership needs a real timestamp: a zero-length append to our own property yields one.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                        8, 0, nullptr);
    // xcb_wait_for_event does not send buffered requests, so without this flush the append might
    // never reach the server.
    xcb_flush(connection);
    xcb_timestamp_t owned = XCB_CURRENT_TIME;
    while (owned == XCB_CURRENT_TIME) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
            xcb_wait_for_event(connection), &std::free);
        if (!event)
            Fail("lost the X connection");
        // The top bit marks events sent by another client through SendEvent; the mask strips it
        // before the type is compared.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
            owned = reinterpret_cast<xcb_property_notify_event_t *>(event.get())->time;
    }
    // The server silently ignores a request whose time is out of date, so the owner is read back
    // to learn whether it took effect.
    xcb_set_selection_owner(connection, window, clipboard, owned);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard),
                                      nullptr),
        &std::free);
    if (!owner || owner->owner != window)
        Fail("cannot own the clipboard");
    // Flushed because a pipe is fully buffered, and a program waiting for this line would not see
    // it.
    std::printf("ready\n");
    std::fflush(stdout);

    std::map<xcb_window_t, Transfer> transfers; // by requestor
    for (;;) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
            xcb_wait_for_event(connection), &std::free);
        if (!event)
            return 0;
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_CLEAR)
            return 0;
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event.get());
            const auto it = transfers.find(notify->window);
            // Writing a chunk raises a PropertyNotify too, with the state "new value". Reacting to
            // anything but a deletion would overwrite a chunk before it was read.
            if (notify->state != XCB_PROPERTY_DELETE || it == transfers.end() ||
                notify->atom != it->second.property)
                continue;
            Transfer &transfer = it->second;
            // For 300,000 bytes and a chunk of 65,535 this gives four full chunks, then 37,860,
            // then 0. The offset stops at the text's size, so the subtraction cannot wrap.
            const std::size_t size = std::min(chunk, text.size() - transfer.offset);
            // The last chunk is empty, which ends the transfer.
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, notify->window,
                                transfer.property, transfer.type, 8, static_cast<uint32_t>(size),
                                text.data() + transfer.offset);
            transfer.offset += size;
            // The requestor's window is no longer watched once the empty chunk is out. Erasing
            // also ends the life of `transfer`, so nothing may use it afterwards.
            if (size == 0) {
                const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
                xcb_change_window_attributes(connection, notify->window, XCB_CW_EVENT_MASK, &none);
                transfers.erase(it);
            }
            xcb_flush(connection);
            continue;
        }
        if (type != XCB_SELECTION_REQUEST)
            continue;
        const auto *request = reinterpret_cast<xcb_selection_request_event_t *>(event.get());
        // An old client leaves the property out and means the target.
        const xcb_atom_t property = request->property ? request->property : request->target;
        bool served = true;
        if (request->target == targets) {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                XCB_ATOM_ATOM, 32, static_cast<uint32_t>(offered.size()),
                                offered.data());
        } else if (request->target == timestamp) {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                XCB_ATOM_INTEGER, 32, 1, &owned);
        } else if (std::find(textTypes.begin(), textTypes.end(), request->target) !=
                   textTypes.end()) {
            // The 64 bytes leave room for the request's own header. With a maximum of 262,140, up
            // to 262,075 bytes go out at once and 262,076 start a chunked transfer.
            if (text.size() < maximum - 64) {
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                    request->target, 8, static_cast<uint32_t>(text.size()),
                                    text.data());
            } else {
                // Selected before the INCR property is written, or the deletion that asks for the
                // first chunk could be missed. Event masks are kept per client, so the requestor's
                // own is untouched.
                const uint32_t watch = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(connection, request->requestor, XCB_CW_EVENT_MASK,
                                             &watch);
                const auto announced = static_cast<uint32_t>(text.size());
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                    incr, 32, 1, &announced);
                // No text has been sent yet: the first chunk follows when the requestor deletes
                // the INCR property.
                transfers[request->requestor] = Transfer{property, request->target, 0};
            }
        } else {
            served = false;
        }
        // Sent after the property is written, since the requestor reads the property on this
        // event. Time, selection and target are echoed so that it can match the answer to its
        // request.
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        // A property of None tells the requestor that the target was refused.
        notify.property = served ? property : XCB_NONE;
        xcb_send_event(connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&notify));
        xcb_flush(connection);
    }
}
