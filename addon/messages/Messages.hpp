// The add-on's numbered message list, reports to the host's report window and
// error alerts.
#pragma once

#include "ACAPinc.h"

constexpr GSResID kMessageListId = 130;
constexpr Int16 kMessageCount = 74;

// Message n (from 1) as 8-bit text in one of ten buffers used in turn: a text
// stays valid through the next nine calls.
const char* GetMessageText(Int16 n);
// Writes the text to the report window and shows it in the report dialog.
void ReportMessage(const char* text);
// Shows an error alert titled "Vardel Error" naming the error code.
void AlertError(const char* text, Int32 code);
// The APIERR_ name of a host error code, "???" for a code outside the table.
const char* ApiErrorName(Int32 code);
