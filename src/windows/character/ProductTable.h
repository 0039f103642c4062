// ProductTable: the crafting windows' names of products, materials and
// auxiliary items by product id, read from two files of the crafting window's
// data: "menu/compoundwnd/product.txt" in the packs (lines "<id> <name> <icon>")
// and the plain file "menu/compoundwnd/vlpd.txt" (two leading bytes, then one
// display name per CR LF line, in the order of product.txt), which replaces the
// one-word names. Descriptions arrive later from the server.
//
// Both files are untrusted: at most kMaxEntries entries are kept, names and
// descriptions are cut to their fields without splitting a character, and a
// line that does not parse ends the reading with a note in `error`.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ProductEntry {
    static constexpr size_t kNameSize = 128;
    static constexpr size_t kDescSize = 512;

    int32_t id = 0;
    int32_t picture = 0;  // item icon number; bag items are counted by it
    char name[kNameSize] = {};
    char desc[kDescSize] = {};
};

class ProductTable {
public:
    static constexpr size_t kMaxEntries = 4000;
    static constexpr size_t kMaxListBytes = 4 << 20;  // larger files are refused
    static constexpr char kListFile[] = "menu/compoundwnd/product.txt";
    static constexpr char kNameFile[] = "menu/compoundwnd/vlpd.txt";

    // Reads product.txt from the open packs and vlpd.txt from the program
    // folder. Missing files leave the table empty or keep product.txt's names.
    void Load();

    // Replaces the table with the lines of a product.txt; returns the count.
    size_t ParseList(std::string_view text);
    // Renames entries in order from the lines of a vlpd.txt; returns the count
    // of names taken.
    size_t ApplyNames(std::string_view text);

    // The first entry of that id, or null.
    ProductEntry* Find(int32_t id);
    const ProductEntry* Find(int32_t id) const;
    // The first entry of that id takes the text as its description (display form).
    void SetDesc(int32_t id, std::string_view text);

    size_t Count() const { return entries.size(); }

    std::vector<ProductEntry> entries;
    std::string error;  // why the last reading stopped early; empty when it did not
};

// Copies at most size - 1 bytes of `text` into `out` (terminated), dropping a
// character cut at the end; used for every name and description field.
void CopyField(char* out, size_t size, std::string_view text);
