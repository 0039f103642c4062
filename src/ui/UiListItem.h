// UiListItem: one data record of a row list, with the row that shows it (or
// null) and an id. Ids come from one counter shared by the records of all lists.
#pragma once
#include <cstdint>

class UiListRow;

// Numbers the list records of the whole run; starts at 0.
extern int32_t g_listItemCounter;

class UiListItem {
public:
    UiListItem() = default;
    // A record deleted while a row still shows it leaves that row empty.
    virtual ~UiListItem();
    UiListItem(const UiListItem&) = delete;
    UiListItem& operator=(const UiListItem&) = delete;

    // Takes the next number of g_listItemCounter as the id and consumes it, also
    // when the record already has an id (which it keeps). Returns SetId's result.
    // Derived records call it from their own Init and then clear their data.
    virtual int Init();
    // Stores v when no id is set yet and returns 0; otherwise returns 1.
    virtual int SetId(int32_t v);

    UiListRow* GetRow() const { return row; }
    void SetRow(UiListRow* r) { row = r; }
    int32_t GetId() const { return id; }

    UiListRow* row = nullptr;  // the row that shows the record, or null
    int32_t id = -1;           // -1 = none
};
