// CharOrderTable: which sprite layer of a composed figure lies in front of
// which, by model, weapon, action, frame and direction, read once from the text
// tables "char/neworder.txt" (with "neworder1.txt" and "neworder2.txt") or, when
// that is missing, the older "char/order.txt". The new tables also switch image
// loading to the layered scheme (g_newModels).
//
// An order lists layer numbers frontmost first: the painter draws entry 0 first,
// and what is drawn first at a pixel stays on top.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ZeroedArray.h"

// Set when the new tables loaded: composed models use the layered scheme.
extern uint8_t g_newModels;

class CharOrderTable {
public:
    static constexpr int kModels = 18, kWeaponSets = 20, kRows = 11, kFrames = 40, kDirs = 8;
    static constexpr int kGroups = 2, kPartTypes = 3, kClasses = 7;
    static constexpr size_t kOldSize = size_t(kModels) * kWeaponSets * kRows * kFrames * kDirs;
    static constexpr size_t kNewSize = size_t(kGroups) * kPartTypes * kClasses * kRows * kFrames * kDirs;
    static constexpr size_t kPartSize = size_t(kGroups) * kClasses * kRows * kFrames * kDirs;

    // Reads the tables from the program folder.
    CharOrderTable();
    // Tables from texts (null = the file is missing); sets g_newModels.
    CharOrderTable(const char* newOrder, const char* newOrder1, const char* newOrder2, const char* oldOrder);
    ~CharOrderTable();
    CharOrderTable(const CharOrderTable&) = delete;
    CharOrderTable& operator=(const CharOrderTable&) = delete;

    bool IsNew() const { return order_table_ != nullptr; }

    // `order` holds 9 entries, set to 0..8 by the caller; each lookup leaves it
    // so when its inputs fall outside the tables.
    void LookupOld(int cloth, int weapon, int action, int kind, int frame, int dir, int32_t* order) const;
    void LookupNew(int bodyModel, int extraPart, int weaponClass, int action, int kind, int frame, int dir,
                   int32_t* order) const;
    void LookupTwoPart(int group, int weaponClass, int row, int frame, int dir, int32_t* order) const;

    const int32_t* ModelCodes() const { return model_codes_; }

private:
    void Build(const char* newOrder, const char* newOrder1, const char* newOrder2, const char* oldOrder);
    void ReadNew(const char* text);
    void ReadNew1(const char* text);
    void ReadNew2(const char* text);
    void ReadOld(const char* text);
    static size_t NewIndex(int g, int h, int c, int row, int frame, int dir);
    static size_t PartIndex(int g, int c, int row, int frame, int dir);
    int ModelIndex(int cloth) const;

    int32_t model_codes_[kModels] = {};
    ZeroedArray<int8_t> old_table_;
    std::unique_ptr<int8_t[]> order_table_;
    std::unique_ptr<int8_t[]> part_table_a_;
    std::unique_ptr<int8_t[]> part_table_b_;
};
