// The entry point of record dispatch: every record taken from the connection (or
// read back from recorded traffic) goes here, on the main thread, between frames.
//
// A long record (bytes 0 and 1 both 0xFF) is handled here by its type: most long
// types are handed to the short form's handler with the address moved by 3, a few
// are handled in a way of their own, and the rest are dropped. A long record is
// never echoed and never reaches HandleServerMsg. Every other record is a short
// record: it goes to HandleServerMsg, and while g_echoTraffic is 1 or more its
// bytes in hexadecimal and the text the handler left in the buffer are printed
// into the chat box.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/RecordView.h"
#include "net/TakeEpoch.h"
#include "records/HandleServerMsg.h"

// `record` holds one record in the short or long form at the start of a writable
// buffer; `size` is the number of bytes the buffer holds from `record` on. Nothing
// is read or written outside the record and the buffer. `size` may be the record's
// own length (a record dispatched where it lies in the link's batch): the few
// handlers that write a text past their record then get a buffer of the
// dispatcher's.
void DispatchServerMsg(uint8_t* record, size_t size);

class NetLink;

// The most windows the records of one frame make: a window made for the first
// time loads its pictures (several ms each), so a burst of records that each
// open another window is spread over frames.
constexpr int kWindowsMadePerFrame = 2;

// The frame loop's share of the link's queued records: each taken where it lies
// in the link's batch (NetLink::TakeEach) and dispatched as DispatchServerMsg
// does, oldest first, until `maxRecords` records or `maxBytes` bytes have been
// taken, their handlers made kWindowsMadePerFrame windows, none is left, or a
// handler ended the link (g_net is no longer `link`).
// With `record` each record is also appended to the traffic record file. A record
// is dispatched only while the link runs (`stop` is 0) and unless it is a single
// 00 byte. Returns the number of records taken.
int DispatchQueuedRecords(NetLink& link, int maxRecords, size_t maxBytes, bool record);
// How many records DispatchQueuedRecords has taken since the program started
// (main thread only): lets a caller tell that what a peer sent has been handled.
uint64_t QueuedRecordsTaken();

// The debug console's traffic echo: on at 1 or more.
extern Watched<int32_t> g_echoTraffic;

// The handler of each long type, given the whole long record; null = dropped.
// Tests may replace entries and must put them back.
extern std::array<RecordHandler, 256> g_longRoutes;

// The longest echo line, in bytes.
constexpr size_t kEchoTextMax = 2559;
// The first part of the echo line of one short record: "%x " for each byte 0..N,
// the terminating 0 included; the login key of a greeting is shown as "*". The
// dispatcher then appends the buffer's text from byte 0 as the handler left it.
std::string EchoHexPart(RecordView record);

// Task flags of a long role-attribute record of code 32 (byte 5): record bytes 6
// up to L - 1 (L read as signed 16 bits), at most `capacity` of them, copied to
// `flags`. Returns the count stored; 0 for another code or L of 6 or less.
size_t CopyTaskFlags(RecordView longRecord, uint8_t* flags, size_t capacity);
