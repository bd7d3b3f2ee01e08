#include "X11Clipboard.h"

#include "THugePageAllocator.h"

#include <xcb/xcb.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// The atoms a read needs, interned once per connection, in this order.
constexpr std::array<const char *, 8> kAtomNames = {
    "CLIPBOARD", "TARGETS", "INCR", "UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "TEXT",
    // The property on our window that the owner writes the text to.
    "_SIGNROW_CLIPBOARD"};

template <typename T> struct Freed {
    void operator()(T *p) const noexcept { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, Freed<T>>;
using Event = Reply<xcb_generic_event_t>;

// The next event, or none once `deadline` has passed or the connection has broken.
Event NextEvent(xcb_connection_t *connection, Clock::time_point deadline) {
    for (;;) {
        if (xcb_generic_event_t *event = xcb_poll_for_event(connection))
            return Event(event);
        if (xcb_connection_has_error(connection))
            return nullptr;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return nullptr;
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 60'000)));
    }
}

// A reply of at most this many bytes of a property's value: one that the heap keeps for the
// next piece, where a reply of a whole long row would be fresh memory every time.
constexpr std::uint32_t PieceBytes = 256 * 1024;

// `length` bytes of a property of `window` from `offset` on (both multiples of 4), deleted where
// the reply holds its end (which, during an INCR transfer, is what asks the owner for the next
// chunk); null where the connection failed.
Reply<xcb_get_property_reply_t> TakeProperty(xcb_connection_t *connection, xcb_window_t window,
                                             xcb_atom_t property, std::uint32_t offset = 0,
                                             std::uint32_t length = PieceBytes) {
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, offset / 4,
                         length / 4),
        nullptr));
}

} // namespace

struct TX11Clipboard::Atoms {
    xcb_atom_t clipboard, targets, incr, utf8String, utf8Plain, plain, text, property;
};

void TX11Clipboard::FreeDeleter::operator()(void *block) const noexcept {
    if (rowStorageBytes != 0)
        FreeRowStorage(block, rowStorageBytes);
    else
        std::free(block);
}

TX11Clipboard::Block TX11Clipboard::RowStorage(std::size_t bytes) {
    bytes = std::max<std::size_t>(bytes, 1);
    return Block(static_cast<char *>(AllocateRowStorage(bytes)), FreeDeleter{bytes});
}

TX11Clipboard::TX11Clipboard(std::string display) : m_display(std::move(display)) {}

TX11Clipboard::~TX11Clipboard() {
    Disconnect();
}

void TX11Clipboard::Clear() noexcept {
    m_block.reset();
    m_data = nullptr;
    m_size = 0;
}

void TX11Clipboard::Take(Block block, const char *data, std::size_t size) noexcept {
    m_block = std::move(block);
    m_data = data;
    m_size = size;
}

bool TX11Clipboard::Connect() {
    if (m_connection)
        return true;
    m_connection = xcb_connect(m_display.empty() ? nullptr : m_display.c_str(), nullptr);
    if (xcb_connection_has_error(m_connection)) {
        Disconnect();
        return false;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_window = xcb_generate_id(m_connection);
    // The owner's writes to our property, announced as they happen, pace an INCR transfer.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    std::array<xcb_intern_atom_cookie_t, kAtomNames.size()> cookies{};
    for (std::size_t i = 0; i < kAtomNames.size(); ++i)
        cookies[i] = xcb_intern_atom(
            m_connection, 0, static_cast<uint16_t>(std::strlen(kAtomNames[i])), kAtomNames[i]);
    std::array<xcb_atom_t, kAtomNames.size()> atoms{};
    for (std::size_t i = 0; i < kAtomNames.size(); ++i) {
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(m_connection, cookies[i], nullptr));
        if (!reply) {
            Disconnect();
            return false;
        }
        atoms[i] = reply->atom;
    }
    m_atoms.reset(
        new Atoms{atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5], atoms[6], atoms[7]});
    return true;
}

void TX11Clipboard::Disconnect() noexcept {
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
    m_window = 0;
    m_atoms.reset();
}

bool TX11Clipboard::SameServerAs(xcb_connection_t *other) {
    if (!other || !Connect())
        return false;
    // Our window's name, unique to this process and moment, read back through the other
    // connection (WM_NAME is the same atom on every server).
    const std::string mark = "signrow " + std::to_string(getpid()) + " " +
                             std::to_string(Clock::now().time_since_epoch().count());
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, static_cast<uint32_t>(mark.size()), mark.data());
    // A round trip: the server has the name before the other connection asks.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    xcb_generic_error_t *error = nullptr; // returned here, not queued among the other's events
    Reply<xcb_get_property_reply_t> name(xcb_get_property_reply(
        other,
        xcb_get_property(other, 0, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0,
                         static_cast<uint32_t>(mark.size() / 4 + 1)),
        &error));
    std::free(error);
    return name && xcb_get_property_value_length(name.get()) == static_cast<int>(mark.size()) &&
           std::memcmp(xcb_get_property_value(name.get()), mark.data(), mark.size()) == 0;
}

TX11Clipboard::Outcome TX11Clipboard::Read(std::chrono::milliseconds timeout) {
    Clear();
    if (!Connect())
        return Outcome::Failed;
    // Whatever an earlier read left queued is stale.
    while (Event stale{xcb_poll_for_event(m_connection)}) {
    }
    const Atoms &a = *m_atoms;
    Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, a.clipboard), nullptr));
    if (!owner) {
        Disconnect();
        return Outcome::Failed;
    }
    if (owner->owner == XCB_NONE)
        return Outcome::NoOwner;

    // The best text target the owner lists; an owner that lists none is asked for UTF8_STRING.
    xcb_atom_t target = a.utf8String;
    uint32_t type = 0;
    Outcome outcome = ReadTarget(a.targets, timeout, type);
    if (outcome == Outcome::Text) {
        if (type != XCB_ATOM_ATOM || m_size % 4 != 0) {
            Clear();
            outcome = Outcome::NoText;
        } else {
            // UTF-8 by name first; text/plain is taken as UTF-8 too, as desktops write it; STRING
            // is Latin-1 and TEXT whatever the owner says it sent.
            const std::array<xcb_atom_t, 5> preferred = {a.utf8String, a.utf8Plain, a.plain,
                                                         XCB_ATOM_STRING, a.text};
            std::size_t best = preferred.size();
            for (std::size_t i = 0; i < m_size / 4; ++i) {
                xcb_atom_t offered;
                std::memcpy(&offered, m_data + i * 4, 4);
                const auto at = std::find(preferred.begin(), preferred.end(), offered);
                best = std::min(best, static_cast<std::size_t>(at - preferred.begin()));
            }
            Clear();
            if (best == preferred.size())
                return Outcome::NoText;
            target = preferred[best];
        }
    }
    if (outcome != Outcome::Text && outcome != Outcome::NoText)
        return outcome;

    outcome = ReadTarget(target, timeout, type);
    if (outcome != Outcome::Text)
        return outcome;
    if (type == XCB_ATOM_STRING) {
        Latin1ToUtf8();
    } else if (type != a.utf8String && type != a.utf8Plain && type != a.plain) {
        Clear(); // COMPOUND_TEXT and the like: Qt's clipboard knows them
        return Outcome::NoText;
    }
    return Outcome::Text;
}

TX11Clipboard::Outcome TX11Clipboard::ReadTarget(uint32_t target, std::chrono::milliseconds timeout,
                                                 uint32_t &type) {
    const Atoms &a = *m_atoms;
    xcb_delete_property(m_connection, m_window, a.property);
    xcb_convert_selection(m_connection, m_window, a.clipboard, target, a.property,
                          XCB_CURRENT_TIME);
    xcb_flush(m_connection);
    for (;;) {
        Event event = NextEvent(m_connection, Clock::now() + timeout);
        if (!event) {
            const bool broken = xcb_connection_has_error(m_connection);
            // A late answer must not land in the next read: a fresh connection starts it.
            Disconnect();
            return broken ? Outcome::Failed : Outcome::NoAnswer;
        }
        if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
            continue;
        const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event.get());
        if (notify->requestor != m_window || notify->selection != a.clipboard ||
            notify->target != target)
            continue;
        if (notify->property == XCB_NONE)
            return Outcome::NoText;
        break;
    }
    // Deleted as it is read: for an INCR announcement the deletion is what asks for the first
    // chunk.
    Reply<xcb_get_property_reply_t> reply = TakeProperty(m_connection, m_window, a.property);
    if (!reply) {
        Disconnect();
        return Outcome::Failed;
    }
    type = reply->type;
    if (reply->type == a.incr) {
        uint32_t announced = 0;
        if (xcb_get_property_value_length(reply.get()) >= 4)
            std::memcpy(&announced, xcb_get_property_value(reply.get()), 4);
        reply.reset();
        // The chunks' type is the text's.
        return ReadIncrementally(announced, timeout, type);
    }
    if (reply->format != 8 && !(target == a.targets && reply->format == 32))
        return Outcome::NoText;
    const auto size = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
    const char *data = static_cast<const char *>(xcb_get_property_value(reply.get()));
    if (reply->bytes_after == 0) {
        Take(Block(reinterpret_cast<char *>(reply.release())), data, size);
        return Outcome::Text;
    }
    // A long text: the rest of it, a piece at a time, into storage of its whole size.
    std::size_t capacity = size + reply->bytes_after;
    Block buffer = RowStorage(capacity);
    std::memcpy(buffer.get(), data, size);
    std::size_t filled = size;
    reply.reset();
    if (!ReadRest(buffer, capacity, filled, filled)) {
        Disconnect();
        return Outcome::Failed;
    }
    const char *text = buffer.get();
    Take(std::move(buffer), text, filled);
    return Outcome::Text;
}

void TX11Clipboard::Append(Block &buffer, std::size_t &capacity, std::size_t &filled,
                           const char *data, std::size_t size) {
    if (filled + size > capacity) {
        // Grown by doubling, only where the owner sends more than it said.
        const std::size_t grown = std::max(filled + size, capacity * 2);
        Block larger = RowStorage(grown);
        std::memcpy(larger.get(), buffer.get(), filled);
        buffer = std::move(larger);
        capacity = grown;
    }
    std::memcpy(buffer.get() + filled, data, size);
    filled += size;
}

bool TX11Clipboard::ReadRest(Block &buffer, std::size_t &capacity, std::size_t &filled,
                             std::size_t offset) {
    for (;;) {
        Reply<xcb_get_property_reply_t> piece = TakeProperty(
            m_connection, m_window, m_atoms->property, static_cast<std::uint32_t>(offset));
        if (!piece)
            return false;
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(piece.get()));
        Append(buffer, capacity, filled, static_cast<const char *>(xcb_get_property_value(piece.get())),
               length);
        if (piece->bytes_after == 0)
            return true; // and the property is deleted
        if (length == 0 || offset + length > UINT32_MAX)
            return false; // a property that does not shrink as it is read
        offset += length;
    }
}

TX11Clipboard::Outcome TX11Clipboard::ReadIncrementally(std::size_t announced,
                                                        std::chrono::milliseconds timeout,
                                                        uint32_t &type) {
    const Atoms &a = *m_atoms;
    // Sized once from the owner's word; grown by doubling only if it sends more than it said.
    std::size_t capacity = std::max<std::size_t>(announced, 1);
    Block buffer = RowStorage(capacity);
    std::size_t size = 0;
    type = 0;
    for (;;) {
        Event event = NextEvent(m_connection, Clock::now() + timeout);
        if (!event) {
            const bool broken = xcb_connection_has_error(m_connection);
            Disconnect(); // the owner's later chunks go nowhere
            return broken ? Outcome::Failed : Outcome::NoAnswer;
        }
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            continue;
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
        if (notify->window != m_window || notify->atom != a.property ||
            notify->state != XCB_PROPERTY_NEW_VALUE)
            continue;
        Reply<xcb_get_property_reply_t> chunk = TakeProperty(m_connection, m_window, a.property);
        if (!chunk) {
            Disconnect();
            return Outcome::Failed;
        }
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(chunk.get()));
        if (length == 0) {
            if (type == 0)
                type = chunk->type; // an empty text
            break;                  // the empty chunk ends the transfer
        }
        if (chunk->format != 8)
            return Outcome::NoText; // the owner's later chunks are dropped unasked
        type = chunk->type;
        Append(buffer, capacity, size, static_cast<const char *>(xcb_get_property_value(chunk.get())),
               length);
        // A chunk longer than a piece: the rest of it, and then it is deleted.
        if (chunk->bytes_after != 0 && !ReadRest(buffer, capacity, size, length)) {
            Disconnect();
            return Outcome::Failed;
        }
    }
    const char *data = buffer.get();
    Take(std::move(buffer), data, size);
    return Outcome::Text;
}

void TX11Clipboard::Latin1ToUtf8() {
    const auto *bytes = reinterpret_cast<const unsigned char *>(m_data);
    const auto high = static_cast<std::size_t>(
        std::count_if(bytes, bytes + m_size, [](unsigned char c) { return c >= 0x80; }));
    if (high == 0)
        return; // ASCII reads the same
    Block utf8(static_cast<char *>(std::malloc(m_size + high)));
    if (!utf8)
        throw std::bad_alloc();
    char *out = utf8.get();
    for (std::size_t i = 0; i < m_size; ++i) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    const char *data = utf8.get();
    Take(std::move(utf8), data, m_size + high);
}
