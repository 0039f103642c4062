#include "scene/MailRecord.h"

#include <cstring>
#include <string_view>

#include "core/Charset.h"
#include "core/Utf8.h"
#include "ui/ColorCode.h"

size_t CopyWithoutColorEscapes(const char* text, size_t length, char* out, size_t size) {
    if (!out || size == 0) return 0;
    size_t n = 0;
    for (size_t i = 0; text && i < length && text[i];) {
        if (uint8_t(text[i]) == kEscByte) {
            const int skip = ColorEscapeLength(text + i, length - i);
            i += skip > 0 ? size_t(skip) : 1;
            continue;
        }
        size_t step = size_t(Utf8StepOf(uint8_t(text[i])));
        if (i + step > length) break;  // a character cut off by the field's end
        if (n + step > size - 1) break;
        std::memcpy(out + n, text + i, step);
        n += step;
        i += step;
    }
    out[n] = '\0';
    return n;
}

namespace {

void CopyField(RecordView mail, size_t at, size_t width, char* out, size_t size) {
    const std::string_view t = mail.Text(at, width);
    CopyWithoutColorEscapes(t.data(), t.size(), out, size);
    GbkToDisplayInPlace(out);
}

}  // namespace

bool GetMailMoreFlag(RecordView mail) { return mail.U8(MailRecord::kMoreAt) != 0; }
int32_t GetMailSenderId(RecordView mail) { return mail.I32(MailRecord::kIdAt); }
void GetMailSenderName(RecordView mail, char* out, size_t size) {
    CopyField(mail, MailRecord::kNameAt, MailRecord::kNameSize, out, size);
}
void GetMailTime(RecordView mail, char* out, size_t size) {
    CopyField(mail, MailRecord::kTimeAt, MailRecord::kTimeSize, out, size);
}
void GetMailText(RecordView mail, char* out, size_t size) {
    CopyField(mail, MailRecord::kTextAt, size_t(-1), out, size);
}
