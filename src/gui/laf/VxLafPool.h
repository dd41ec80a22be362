#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <typeindex>

/** The look-and-feels of the process, one instance per class, keyed by type. A class's
    instance is created by its first holder and destroyed with its last, so every editor open in
    the process paints with the same objects and closing one editor leaves the others' intact.
    Message thread only. */
class VxLafPool
{
public:
    VxLafPool() = default;
    ~VxLafPool() = default;

    template <class Laf>
    Laf& acquire()
    {
        auto& entry = entries[std::type_index (typeid (Laf))];
        if (entry.instance == nullptr)
            entry.instance = std::make_unique<Laf>();
        ++entry.holders;
        return static_cast<Laf&> (*entry.instance);
    }

    template <class Laf>
    void release()
    {
        const auto found = entries.find (std::type_index (typeid (Laf)));
        if (found == entries.end())
            return;
        if (--found->second.holders > 0)
            return;
        // Out of the map before it dies: its destructor may release look-and-feels it holds.
        auto dying = std::move (found->second.instance);
        entries.erase (found);
        dying.reset();
    }

    /** The live instance of a class, or nullptr when no holder has it. */
    template <class Laf>
    Laf* find() const
    {
        const auto found = entries.find (std::type_index (typeid (Laf)));
        return found == entries.end() ? nullptr : static_cast<Laf*> (found->second.instance.get());
    }

    size_t size() const noexcept { return entries.size(); }

private:
    struct Entry
    {
        std::unique_ptr<juce::LookAndFeel> instance;
        int holders = 0;
    };
    std::map<std::type_index, Entry> entries;

    JUCE_DECLARE_NON_COPYABLE (VxLafPool)
};

/** A panel's hold on the shared instance of one look-and-feel class: the pool itself is shared
    through a SharedResourcePointer, so it lives while any holder of any class does. */
template <class Laf>
class VxSharedLaf
{
public:
    VxSharedLaf() : laf (pool->template acquire<Laf>()) {}
    ~VxSharedLaf() { pool->template release<Laf>(); }

    Laf& operator*() const noexcept { return laf; }
    Laf* operator->() const noexcept { return &laf; }
    Laf* get() const noexcept { return &laf; }
    operator Laf*() const noexcept { return &laf; }
    operator Laf&() const noexcept { return laf; }

private:
    juce::SharedResourcePointer<VxLafPool> pool;
    Laf& laf;

    JUCE_DECLARE_NON_COPYABLE (VxSharedLaf)
};
