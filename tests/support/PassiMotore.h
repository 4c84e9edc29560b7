#pragma once
// Counts the virtual-machine steps the engine of the workspace runs while it lives (the
// progress handler, called every few steps): a measure of the work a routine makes the engine
// do that no busy machine moves, so a test can show a cost that follows the client and not the
// folder. Removed by the destructor.

class PassiMotore {
public:
    PassiMotore();
    ~PassiMotore();
    PassiMotore(const PassiMotore&) = delete;
    PassiMotore& operator=(const PassiMotore&) = delete;

    // The steps counted so far, in the handler's grain.
    long long passi() const { return m_passi * kGrana; }

private:
    static constexpr int kGrana = 8;
    static int suPasso(void* io);
    long long m_passi = 0;
};
