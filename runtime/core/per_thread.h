#pragma once
// One instance of T per thread for each PerThread object: what an object shared by all threads
// keeps apart for each of them (the error facts of the thread that raised them, say).
// A thread's instance is created empty on its first use and freed when the thread ends.

#include <atomic>
#include <cstdint>
#include <unordered_map>

namespace zev {

template <class T>
class PerThread {
public:
    PerThread() : id_(nextId()) {}
    PerThread(const PerThread&) = delete;
    PerThread& operator=(const PerThread&) = delete;

    T& get() const {
        // Keyed by a number never reused, so a new owner at an old address starts empty.
        thread_local std::unordered_map<std::uint64_t, T> instances;
        return instances[id_];
    }

private:
    static std::uint64_t nextId() {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }

    std::uint64_t id_;
};

}  // namespace zev
