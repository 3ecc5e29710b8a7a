#pragma once

// The name of the operation a sound node is running (empty when none), for whoever looks at a
// node that hangs. It may be read from any thread; the names are string literals.

#include <atomic>

class StatusText
{
public:
    const char* Get() const { return text_.load(std::memory_order_relaxed); }
    void Set(const char* text)
    {
        text_.store(text != nullptr ? text : "", std::memory_order_relaxed);
    }

    // Names the operation from its start to its end.
    class Scope
    {
    public:
        Scope(StatusText& status, const char* name) : status_(status) { status_.Set(name); }
        ~Scope() { status_.Set(""); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        StatusText& status_;
    };

private:
    std::atomic<const char*> text_{""};
};
