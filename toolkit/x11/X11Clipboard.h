#pragma once

// The X clipboard's text read straight from its owner, as UTF-8 bytes, on an X connection and a
// window of our own. Plain libxcb, no Qt: its test runs owners of every kind on a private X
// server.
//
// Why by hand: Qt's xcb clipboard hands an owner's UTF8_STRING, STRING or TEXT to a reader of
// "text/plain" only as a QString, which the paste then encodes back to UTF-8: a row of a million
// values pasted from xclip (UTF8_STRING only, as terminals and scripts offer text) cost 4.5x the
// least work its conversion needs, against 0.7x from an owner offering
// "text/plain;charset=utf-8", whose bytes Qt passes through. Here every text target arrives as
// the owner's bytes, in one block sized once from the property's size or, for an incremental
// (INCR) transfer, from the owner's announced size. The block is the row storage's: a long row's
// text then costs a fault per huge page rather than one per small page (830 of them for a
// million values). A long property is read a piece at a time into it, so that no reply of its
// size is made on the way.
//
// The caller keeps Qt's clipboard for everything this does not read: its own process as the
// owner (which, blocked in a paste, could not answer), a display that is not X, targets that are
// not plain text.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct xcb_connection_t;

class TX11Clipboard {
  public:
    enum class Outcome {
        Text,     // text() holds the clipboard's text as UTF-8
        NoOwner,  // nobody holds the clipboard
        NoText,   // the owner offers no text this reads, or refused it
        NoAnswer, // the owner stopped answering within the timeout; what it sent is dropped
        Failed,   // no X display, or the connection broke
    };

    // `display` as xcb_connect takes it; empty for $DISPLAY. Connects on the first Read.
    explicit TX11Clipboard(std::string display = {});
    ~TX11Clipboard();
    TX11Clipboard(const TX11Clipboard &) = delete;
    TX11Clipboard &operator=(const TX11Clipboard &) = delete;

    // Asks the CLIPBOARD selection's owner for its text, waiting at most `timeout` for each of
    // its answers (an INCR transfer answers once per chunk). Blocks the calling thread.
    Outcome Read(std::chrono::milliseconds timeout);

    // Whether `other`, a connection of the caller's, reaches the same X server as this reader:
    // a program told its display on the command line must not read $DISPLAY's clipboard.
    // Connects, and false where that fails.
    bool SameServerAs(xcb_connection_t *other);

    // The text of the last Read that gave Outcome::Text; valid until the next Read or Clear.
    std::string_view text() const noexcept { return {m_data, m_size}; }
    void Clear() noexcept;

  private:
    // A block from malloc (a reply of xcb's), or with `rowStorageBytes`, the row storage's
    // (THugePageAllocator.h) of that size.
    struct FreeDeleter {
        FreeDeleter() noexcept : rowStorageBytes(0) {}
        explicit FreeDeleter(std::size_t bytes) noexcept : rowStorageBytes(bytes) {}
        void operator()(void *block) const noexcept;
        std::size_t rowStorageBytes;
    };
    using Block = std::unique_ptr<char, FreeDeleter>;
    static Block RowStorage(std::size_t bytes);

    bool Connect();
    void Disconnect() noexcept;
    Outcome ReadTarget(std::uint32_t target, std::chrono::milliseconds timeout,
                       std::uint32_t &type);
    Outcome ReadIncrementally(std::size_t announced, std::chrono::milliseconds timeout,
                              std::uint32_t &type);
    void Take(Block block, const char *data, std::size_t size) noexcept;
    // Appends `size` bytes at `filled`, growing the buffer where it is full.
    static void Append(Block &buffer, std::size_t &capacity, std::size_t &filled,
                       const char *data, std::size_t size);
    // Appends the rest of our property from byte `offset` on, a piece at a time, and deletes it
    // with the last piece; false where the connection failed or the property did not end.
    bool ReadRest(Block &buffer, std::size_t &capacity, std::size_t &filled, std::size_t offset);
    void Latin1ToUtf8();

    std::string m_display;
    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_window = 0;
    struct Atoms;
    std::unique_ptr<Atoms> m_atoms;
    Block m_block; // what holds the text: a property's reply or the buffer of an INCR transfer
    const char *m_data = nullptr;
    std::size_t m_size = 0;
};
