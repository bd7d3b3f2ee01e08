// The X clipboard read by hand (X11Clipboard.h), against owners of every kind on a private Xvfb:
// each owner is a thread with an X connection of its own that serves the clipboard as it is told.

#include "X11Clipboard.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Runs a clipboard reader against scripted selection owners and checks the outcome and text it
// reports. Two X servers start before the tests, and their SetUp fills in the display names that
// readers and owners connect to. A table describes the owners as data. The parameterised test
// turns each entry into an Owner, whose constructor returns once the clipboard is taken or the
// attempt has failed, then reads it, drops it, and reads a second, plain owner through the same
// reader. The owner thread answers a request with one property or with an INCR transfer, which the
// reader's property deletions drive chunk by chunk.
extern char **environ;

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using Outcome = TX11Clipboard::Outcome;

// Xvfb on a display number it picks itself, for the whole test program: `name`, and one more
// server, `otherName`, for a reader that must tell two apart.
class PrivateDisplay : public testing::Environment {
  public:
    // Empty until SetUp has run, so read it from inside a test or an owner, not while static data
    // such as the case table is being built.
    static inline std::string name;
    static inline std::string otherName;

    explicit PrivateDisplay(std::string *display) : m_display(display) {}

    // Lets Xvfb choose a free display and report its number through a pipe. A fatal failure here
    // makes GoogleTest skip the tests, while TearDown still runs.
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The write end is passed to the child by number, which works because pipe() leaves both
        // descriptors inheritable across the spawn.
        const std::string fd = std::to_string(fds[1]);
        // -noreset: the server would start afresh each time its last client left, as between
        // two cases here, and drop the connections made meanwhile.
        const char *argv[] = {"Xvfb",     "-displayfd", fd.c_str(), "-nolisten", "tcp",
                              "-noreset", "-screen",    "0",        "64x64x24",  nullptr};
        ASSERT_EQ(
            posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, const_cast<char **>(argv), environ), 0)
            << "Xvfb is not installed (scripts/setup installs it)";
        // With our copy of the write end closed, the pipe reaches its end when Xvfb exits early:
        // poll then returns, read gives 0 and the assertion fails at once instead of after the 30
        // seconds.
        close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c;
        // The number may arrive in pieces, so it is gathered byte by byte up to the newline. For
        // "12\n" the loop ends after three reads, pop_back drops the newline and the display
        // becomes ":12".
        while (number.empty() || number.back() != '\n') {
            ASSERT_EQ(poll(&ready, 1, 30'000), 1) << "Xvfb did not start";
            ASSERT_EQ(read(fds[0], &c, 1), 1) << "Xvfb did not start";
            number += c;
        }
        close(fds[0]);
        number.pop_back();
        *m_display = ":" + number;
    }

    void TearDown() override {
        // The pid stays 0 when nothing was started, and kill(0, ...) would signal the test
        // program's own process group. The waitpid reaps the server so that no zombie is left.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

  private:
    std::string *m_display;
    pid_t m_pid = 0;
};

// Makes one round trip to the server for each call. The 0 for only_if_exists creates an atom that
// does not exist yet, so XCB_NONE comes back only when there is no reply. The reply is malloc'ed
// by xcb, hence std::free as the deleter.
xcb_atom_t Intern(xcb_connection_t *connection, const std::string &name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()),
            nullptr),
        &std::free);
    return reply ? reply->atom : XCB_NONE;
}

// What an owner offers: for each target, the type it answers with and the bytes.
struct Offer {
    std::string type;
    std::string bytes;
};

struct OwnerKind {
    std::map<std::string, Offer> targets;
    bool listsTargets = true;         // answers TARGETS
    // 0 turns INCR off, so a text of any length goes out in a single property.
    std::size_t chunk = 0;            // above this many bytes an INCR transfer, in chunks this big
    std::size_t announced = SIZE_MAX; // the size an INCR transfer announces; SIZE_MAX: the true one
    bool answers = true;              // false: owns the clipboard and never answers
    bool refusesText = false;         // lists its text targets, then refuses them
    int chunksBeforeHanging = -1;     // an INCR transfer stops answering after this many chunks

    // Changes the object in place and returns it, so that it can be chained onto Serving(...)
    // inside the case table, where the result is copied into the Case.
    OwnerKind &Incr(std::size_t chunkSize, std::size_t announcing = SIZE_MAX) {
        chunk = chunkSize;
        announced = announcing;
        return *this;
    }
};

OwnerKind Serving(std::map<std::string, Offer> targets) {
    OwnerKind kind;
    kind.targets = std::move(targets);
    return kind;
}
// Takes the flag as a pointer to member, so one helper serves all the bool switches: With(kind,
// &OwnerKind::answers, false) gives an owner that stays silent.
OwnerKind With(OwnerKind kind, bool OwnerKind::*flag, bool value) {
    kind.*flag = value;
    return kind;
}
OwnerKind HangingAfter(OwnerKind kind, int chunks) {
    kind.chunksBeforeHanging = chunks;
    return kind;
}

// Holds the clipboard from a thread of its own until it is destroyed.
class Owner {
  public:
    // Waits until Serve has set the promise, so a test that reads right after construction finds
    // the clipboard owned. Serve must set it on every path, failures included, or this wait would
    // never end.
    explicit Owner(OwnerKind kind) : m_kind(std::move(kind)) {
        std::promise<void> ready;
        std::future<void> owned = ready.get_future();
        m_thread = std::thread([this, &ready] { Serve(ready); });
        owned.wait();
    }
    // The join comes before the members are destroyed, since Serve uses m_kind and m_stop until it
    // returns. It also means that the owner's connection is closed by the time the destructor is
    // done.
    ~Owner() {
        m_stop = true;
        m_thread.join();
    }

  private:
    // An INCR transfer in progress: `offset` is how many bytes have been handed over, `chunks` how
    // many pieces that took. The bytes are a copy of the offer's.
    struct Transfer {
        xcb_atom_t property, type;
        std::string bytes;
        std::size_t offset = 0;
        int chunks = 0;
    };

    void Serve(std::promise<void> &ready) {
        xcb_connection_t *c = xcb_connect(PrivateDisplay::name.c_str(), nullptr);
        // xcb_connect returns a connection object even on failure, so the error has to be asked
        // for, and the object still has to be disconnected.
        if (xcb_connection_has_error(c)) {
            ADD_FAILURE() << "the owner cannot connect to " << PrivateDisplay::name << ": error "
                          << xcb_connection_has_error(c);
            xcb_disconnect(c);
            ready.set_value();
            return;
        }
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_window_t window = xcb_generate_id(c);
        // Selected at creation, because the timestamp below arrives as a PropertyNotify on this
        // window; without the mask the wait for it would not end.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        const xcb_atom_t clipboard = Intern(c, "CLIPBOARD");
        const xcb_atom_t targets = Intern(c, "TARGETS");
        const xcb_atom_t incr = Intern(c, "INCR");
        // Maps a target atom to its answer type and bytes. The pointers lead into m_kind.targets,
        // which must therefore stay unchanged while the thread runs.
        std::map<xcb_atom_t, std::pair<xcb_atom_t, const std::string *>> served;
        // TARGETS lists itself along with the offered targets.
        std::vector<xcb_atom_t> listed = {targets};
        for (const auto &[target, offer] : m_kind.targets) {
            served[Intern(c, target)] = {Intern(c, offer.type), &offer.bytes};
            listed.push_back(Intern(c, target));
        }
        // The ownership takes a real timestamp (the server's idea of "now" can lag behind the
        // moment the last owner let go): a zero-length append to our own property yields one.
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            0, nullptr);
        xcb_flush(c);
        xcb_timestamp_t now = XCB_CURRENT_TIME;
        // XCB_CURRENT_TIME doubles as "no timestamp yet". The 0x7f mask strips the top bit, which
        // marks events that came through SendEvent.
        while (now == XCB_CURRENT_TIME) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_wait_for_event(c),
                                                                             &std::free);
            if (!event) {
                ADD_FAILURE() << "the owner lost its connection";
                xcb_disconnect(c);
                ready.set_value();
                return;
            }
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
                now = reinterpret_cast<xcb_property_notify_event_t *>(event.get())->time;
        }
        xcb_set_selection_owner(c, window, clipboard, now);
        // Asking for the owner confirms the claim and also waits for the server to have processed
        // it, so the promise is not set while the request is still on its way.
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr),
            &std::free);
        EXPECT_TRUE(owner && owner->owner == window) << "the owner could not take the clipboard";
        ready.set_value();

        // Keyed by the requestor's window, so a window has one transfer at a time; a new INCR
        // request from it replaces an unfinished one.
        std::map<xcb_window_t, Transfer> transfers;
        const int fd = xcb_get_file_descriptor(c);
        while (!m_stop) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(c),
                                                                             &std::free);
            if (!event) {
                // Waits at most 20 ms at a time, so that m_stop is noticed even when no event
                // arrives.
                pollfd wait{fd, POLLIN, 0};
                poll(&wait, 1, 20);
                continue;
            }
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_PROPERTY_NOTIFY) {
                const auto *n = reinterpret_cast<xcb_property_notify_event_t *>(event.get());
                const auto it = transfers.find(n->window);
                // A deletion by the requestor means it has taken the last piece and wants the
                // next; the first one removes the INCR announcement itself. Our own writes to that
                // property also raise PropertyNotify, with the state "new value", and must not
                // advance the transfer.
                if (n->state != XCB_PROPERTY_DELETE || it == transfers.end() ||
                    n->atom != it->second.property)
                    continue;
                Transfer &t = it->second;
                // With a limit of 3 and chunks of 100,000 bytes, 300,000 bytes go out and the
                // fourth deletion is ignored, leaving the requestor waiting.
                if (m_kind.chunksBeforeHanging >= 0 && t.chunks == m_kind.chunksBeforeHanging)
                    continue;
                // Becomes 0 once all the bytes are sent, and that zero-length property is what
                // ends an INCR transfer. For 3,000,000 bytes in chunks of 1,000,003 the sizes are
                // 1,000,003, 1,000,003, 999,994 and 0.
                const std::size_t size = std::min(m_kind.chunk, t.bytes.size() - t.offset);
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, n->window, t.property, t.type, 8,
                                    static_cast<uint32_t>(size), t.bytes.data() + t.offset);
                t.offset += size;
                ++t.chunks;
                // The erase ends the life of `t`, so it has to come after the last use of it.
                if (size == 0)
                    transfers.erase(it);
                xcb_flush(c);
                continue;
            }
            // A silent owner drops the request without a SelectionNotify, which is different from
            // a refusal, where the notify is sent with no property.
            if (type != XCB_SELECTION_REQUEST || !m_kind.answers)
                continue;
            const auto *r = reinterpret_cast<xcb_selection_request_event_t *>(event.get());
            xcb_atom_t property = r->property;
            const auto offer = served.find(r->target);
            // When TARGETS is not listed the request falls through to the lookup, finds no offer
            // in the cases here, and ends as a refusal.
            if (r->target == targets && m_kind.listsTargets) {
                // Format 32 fits because atoms are 32-bit values, and the length counts atoms, not
                // bytes.
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, r->requestor, property, XCB_ATOM_ATOM,
                                    32, static_cast<uint32_t>(listed.size()), listed.data());
            } else if (offer != served.end() && !m_kind.refusesText) {
                const auto [answerType, bytes] = offer->second;
                // A text exactly as long as a chunk still goes out whole; INCR starts one byte
                // above that.
                if (m_kind.chunk == 0 || bytes->size() <= m_kind.chunk) {
                    xcb_change_property(c, XCB_PROP_MODE_REPLACE, r->requestor, property,
                                        answerType, 8, static_cast<uint32_t>(bytes->size()),
                                        bytes->data());
                } else {
                    const uint32_t watch = XCB_EVENT_MASK_PROPERTY_CHANGE;
                    // The deletions happen on the requestor's window, so the owner has to select
                    // events there, and before the announcement is written, or the first deletion
                    // could be missed. Event masks are kept per client, so the reader's own
                    // selection on that window is untouched.
                    xcb_change_window_attributes(c, r->requestor, XCB_CW_EVENT_MASK, &watch);
                    const auto announced = static_cast<uint32_t>(
                        m_kind.announced == SIZE_MAX ? bytes->size() : m_kind.announced);
                    // The announcement has the type INCR and holds a single 32-bit size; the real
                    // answer type appears on the chunks that follow.
                    xcb_change_property(c, XCB_PROP_MODE_REPLACE, r->requestor, property, incr, 32,
                                        1, &announced);
                    transfers[r->requestor] = Transfer{property, answerType, *bytes};
                }
            } else {
                property = XCB_NONE; // refused
            }
            xcb_selection_notify_event_t notify{};
            notify.response_type = XCB_SELECTION_NOTIFY;
            notify.time = r->time;
            notify.requestor = r->requestor;
            notify.selection = r->selection;
            notify.target = r->target;
            // XCB_NONE here tells the requestor that the conversion was refused. Otherwise the
            // property has already been written, so it is there when the event arrives.
            notify.property = property;
            xcb_send_event(c, 0, r->requestor, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char *>(&notify));
            xcb_flush(c);
        }
        xcb_disconnect(c); // which gives up the clipboard
    }

    OwnerKind m_kind;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A long row of cells, as a paste brings one.
std::string LongRow(std::size_t bytes) {
    // The numbers cycle from -50 to 49, and the final resize may cut a cell in two: LongRow(5)
    // builds "-50\t-49\t" and keeps "-50\t-".
    std::string row;
    for (int i = 0; row.size() < bytes; ++i)
        row += std::to_string(i % 100 - 50) + '\t';
    row.resize(bytes);
    return row;
}

const std::string kUtf8 = "12\t-3\t\xc3\xbc\xe2\x82\xac"; // "ü€" in the last cell
// Longer than the largest chunk in the table, so the INCR cases that use it need several pieces.
// It and kUtf8 must stay defined above kCases, which copies them during static initialisation in
// order of definition.
const std::string kRow = LongRow(3'000'000);

struct Case {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char *name;
    OwnerKind owner;
    Outcome outcome;
    std::string text; // the UTF-8 read, with Outcome::Text
};

// GoogleTest prints the parameter through this operator, which keeps the megabytes of text in some
// cases out of the output.
std::ostream &operator<<(std::ostream &out, const Case &c) {
    return out << c.name;
}

// The expected text is UTF-8 whatever the owner sent: a STRING is Latin-1, so the byte fc has to
// come back as c3 bc. An INCR size that is wrong in either direction must not change the result,
// and an empty text counts as Text, not NoText.
const Case kCases[] = {
    {"utf8_string_only_as_xclip", Serving({{"UTF8_STRING", {"UTF8_STRING", kUtf8}}}), Outcome::Text,
     kUtf8},
    // Each target with a text of its own: the UTF-8 one is taken.
    {"many_targets_as_a_toolkit",
     Serving({{"UTF8_STRING", {"UTF8_STRING", "utf8"}},
              {"text/plain;charset=utf-8", {"text/plain;charset=utf-8", "charset"}},
              {"text/plain", {"text/plain", "plain"}},
              {"STRING", {"STRING", "latin1"}},
              {"TEXT", {"STRING", "text"}},
              {"image/png", {"image/png", "\x89PNG"}}}),
     Outcome::Text, "utf8"},
    {"text_plain_charset_only",
     Serving({{"text/plain;charset=utf-8", {"text/plain;charset=utf-8", kUtf8}}}), Outcome::Text,
     kUtf8},
    {"text_plain_only_as_utf8", Serving({{"text/plain", {"text/plain", kUtf8}}}), Outcome::Text,
     kUtf8},
    {"string_only_latin1", Serving({{"STRING", {"STRING", "7\t\xfc\xe9\t\xff\t-1"}}}),
     Outcome::Text, "7\t\xc3\xbc\xc3\xa9\t\xc3\xbf\t-1"},
    {"text_answered_as_string", Serving({{"TEXT", {"STRING", "\xe4"}}}), Outcome::Text, "\xc3\xa4"},
    {"text_answered_as_utf8", Serving({{"TEXT", {"UTF8_STRING", kUtf8}}}), Outcome::Text, kUtf8},
    {"text_answered_as_compound_text", Serving({{"TEXT", {"COMPOUND_TEXT", "x"}}}), Outcome::NoText,
     ""},
    {"no_targets_list_utf8_asked",
     With(Serving({{"UTF8_STRING", {"UTF8_STRING", kUtf8}}}), &OwnerKind::listsTargets, false),
     Outcome::Text, kUtf8},
    {"images_only", Serving({{"image/png", {"image/png", "\x89PNG"}}}), Outcome::NoText, ""},
    {"text_listed_then_refused",
     With(Serving({{"UTF8_STRING", {"UTF8_STRING", kUtf8}}}), &OwnerKind::refusesText, true),
     Outcome::NoText, ""},
    {"one_long_property_read_in_pieces", Serving({{"UTF8_STRING", {"UTF8_STRING", kRow}}}),
     Outcome::Text, kRow},
    {"incr_chunks_longer_than_a_piece",
     Serving({{"UTF8_STRING", {"UTF8_STRING", kRow}}}).Incr(1'000'003), Outcome::Text, kRow},
    {"incr_as_xclip_sends_a_long_row",
     Serving({{"UTF8_STRING", {"UTF8_STRING", kRow}}}).Incr(256 * 1024), Outcome::Text, kRow},
    {"incr_string_latin1", Serving({{"STRING", {"STRING", LongRow(100'000) + "\xfc"}}}).Incr(4096),
     Outcome::Text, LongRow(100'000) + "\xc3\xbc"},
    {"incr_announcing_too_little",
     Serving({{"UTF8_STRING", {"UTF8_STRING", kRow}}}).Incr(100'000, 10), Outcome::Text, kRow},
    {"incr_announcing_nothing", Serving({{"UTF8_STRING", {"UTF8_STRING", kRow}}}).Incr(100'000, 0),
     Outcome::Text, kRow},
    {"incr_announcing_too_much",
     Serving({{"UTF8_STRING", {"UTF8_STRING", kRow}}}).Incr(100'000, 5'000'000), Outcome::Text,
     kRow},
    {"empty_text", Serving({{"UTF8_STRING", {"UTF8_STRING", ""}}}), Outcome::Text, ""},
    {"hung_owner",
     With(Serving({{"UTF8_STRING", {"UTF8_STRING", kUtf8}}}), &OwnerKind::answers, false),
     Outcome::NoAnswer, ""},
    {"hung_in_the_middle_of_incr",
     HangingAfter(Serving({{"UTF8_STRING", {"UTF8_STRING", kRow}}}).Incr(100'000), 3),
     Outcome::NoAnswer, ""},
};

class X11ClipboardTest : public testing::TestWithParam<Case> {};

TEST_P(X11ClipboardTest, ReadsWhatTheOwnerOffers) {
    const Case &c = GetParam();
    // Declared outside the inner block so that the same reader meets both owners; state left over
    // from the first read would show up in the second.
    TX11Clipboard reader(PrivateDisplay::name);
    {
        Owner owner(c.owner);
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(reader.Read(500ms), c.outcome);
        if (c.outcome == Outcome::NoAnswer) {
            // The bound is far above the 500 ms passed to Read, to leave room for a slow machine
            // while still catching a reader that hangs.
            EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
        }
        if (c.outcome == Outcome::Text)
            EXPECT_TRUE(reader.text() == c.text); // no dump of a long row where it differs
        else
            EXPECT_TRUE(reader.text().empty());
    }
    // Whatever the last owner did or left undone, the next one is read whole.
    Owner next(Serving({{"UTF8_STRING", {"UTF8_STRING", kUtf8}}}));
    ASSERT_EQ(reader.Read(5s), Outcome::Text);
    EXPECT_EQ(reader.text(), kUtf8);
}

INSTANTIATE_TEST_SUITE_P(Owners, X11ClipboardTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &info) {
                             return std::string(info.param.name);
                         });

// Depends on no Owner being alive: the other tests keep theirs in local scopes, which end with the
// test.
TEST(X11ClipboardNoOwner, Empty) {
    TX11Clipboard reader(PrivateDisplay::name);
    EXPECT_EQ(reader.Read(5s), Outcome::NoOwner);
}

// Compares the reader with separate connections, one to its own server and one to the second, so
// the answer has to come from the server rather than from the connection object.
TEST(X11ClipboardSameServer, TellsTheServersApart) {
    TX11Clipboard reader(PrivateDisplay::name);
    for (const auto &[display, same] :
         {std::pair{PrivateDisplay::name, true}, std::pair{PrivateDisplay::otherName, false}}) {
        xcb_connection_t *other = xcb_connect(display.c_str(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(other)) << display;
        EXPECT_EQ(reader.SameServerAs(other), same) << display;
        xcb_disconnect(other);
    }
    // A reader whose display has no server must match no connection, not even one to a running
    // server.
    TX11Clipboard nowhere("unix:4711");
    xcb_connection_t *other = xcb_connect(PrivateDisplay::name.c_str(), nullptr);
    EXPECT_FALSE(nowhere.SameServerAs(other));
    xcb_disconnect(other);
}

TEST(X11ClipboardNoDisplay, Failed) {
    // A display with no server: a missing local socket ("unix:" keeps it off the network).
    TX11Clipboard reader("unix:4711");
    EXPECT_EQ(reader.Read(5s), Outcome::Failed);
    EXPECT_TRUE(reader.text().empty());
}

} // namespace

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest takes ownership of the environments and sets them up in order of registration
    // inside RUN_ALL_TESTS, so both display names are filled in before the first test body runs.
    testing::AddGlobalTestEnvironment(new PrivateDisplay(&PrivateDisplay::name));
    testing::AddGlobalTestEnvironment(new PrivateDisplay(&PrivateDisplay::otherName));
    return RUN_ALL_TESTS();
}
