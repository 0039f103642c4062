// The readers of a private mail record (server message 77), which the game
// screen and the chat window both read.
#pragma once
#include <cstddef>
#include <cstdint>

#include "net/RecordView.h"

// A stored private message as the server sends it: byte 0 the more flag
// (another stored message waits), int32 sender id at byte 1, the time (19
// bytes) at byte 5, the sender's name (12 bytes) at byte 24, the text from 36.
struct MailRecord {
    static constexpr size_t kMoreAt = 0;
    static constexpr size_t kIdAt = 1;
    static constexpr size_t kTimeAt = 5;
    static constexpr size_t kTimeSize = 19;
    static constexpr size_t kNameAt = 24;
    static constexpr size_t kNameSize = 12;
    static constexpr size_t kTextAt = 36;
    // Buffer sizes of the readers' outputs.
    static constexpr size_t kFieldOut = 40;
    static constexpr size_t kTextOut = 600;
};

// Readers of a mail record. The texts are bounded copies (at most size - 1
// bytes, whole UTF-8 characters, always terminated) with the colour escapes
// removed; a record too short for a field gives 0 or an empty text.
bool GetMailMoreFlag(RecordView mail);
int32_t GetMailSenderId(RecordView mail);
void GetMailSenderName(RecordView mail, char* out, size_t size);
void GetMailTime(RecordView mail, char* out, size_t size);
void GetMailText(RecordView mail, char* out, size_t size);

// Copies at most size - 1 bytes of `text` into `out` without its colour
// escapes and without cutting a character. Returns the length written.
size_t CopyWithoutColorEscapes(const char* text, size_t length, char* out, size_t size);

// The system sender's name field as the server pads it.
inline constexpr char kSystemMailSender[] = "万事通      ";
