#include "windows/character/PetBook.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "net/SendLine.h"

// Never destroyed: the sheet that clears it may go after this file's statics.
std::function<PetBook()>& g_petBook = *new std::function<PetBook()>();
int64_t (*g_petSecondsSource)() = nullptr;

namespace {
constexpr int64_t kDescRetrySeconds = 10;
}  // namespace

PetBook CurrentPetBook() { return g_petBook ? g_petBook() : PetBook{}; }

bool HavePetBook() { return CurrentPetBook().slots != nullptr; }

int OwnPetCount() {
    const PetBook book = CurrentPetBook();
    if (!book.slots) return 0;
    return book.own_count < 0 ? 0 : (book.own_count > kPartnerPetFirst ? kPartnerPetFirst : book.own_count);
}

PetRecord* OwnPet(int n) {
    const PetBook book = CurrentPetBook();
    if (!book.slots || n < 0 || n >= OwnPetCount()) return nullptr;
    return &book.slots[kOwnPetFirst + n];
}

PetRecord* ActivePet() {
    const PetBook book = CurrentPetBook();
    return OwnPet(book.active);
}

int64_t PetSecondsNow() { return g_petSecondsSource ? g_petSecondsSource() : int64_t(std::time(nullptr)); }

bool PetSkillDescReady(const PetSkill& skill) { return !skill.desc.empty() && skill.desc[0] != 'X'; }

bool RequestPetSkillDesc(PetSkill& skill) {
    if (skill.skill_id <= 0) return false;
    const int64_t now = PetSecondsNow();
    if (!skill.desc.empty()) {
        if (skill.desc[0] != 'X') return false;
        const int64_t asked = std::strtoll(skill.desc.c_str() + 1, nullptr, 10);
        if (now - asked <= kDescRetrySeconds) return false;
    }
    SendPetLine("desc pf %d\r\n", skill.skill_id);
    skill.desc = "X" + std::to_string(now);
    return true;
}

void SendPetLine(const char* fmt, ...) {
    char line[128];
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    if (n <= 0 || n >= int(sizeof line)) return;
    SendLine(line, n);
}
