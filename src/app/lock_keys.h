#pragma once

// The state of the lock keys, where the window system reports it (on X11,
// through the keyboard extension). Available() is false elsewhere, and the
// status bar then shows no key panes.
class LockKeys {
public:
    LockKeys();
    ~LockKeys();
    LockKeys(const LockKeys&) = delete;
    LockKeys& operator=(const LockKeys&) = delete;

    bool Available() const { return m_display != nullptr; }
    // Reads the three indicators; false when they cannot be read.
    bool Read(bool& caps, bool& num, bool& scroll);

private:
    void* m_display = nullptr;
};
