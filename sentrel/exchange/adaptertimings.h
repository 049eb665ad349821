#pragma once

// Every fixed wait of the adapter exchange, in milliseconds, and the poll
// counts that go with them. They are sleeps, not time-outs on received data:
// the adapter has no framing, so the exchange simply gives it time.
namespace sentrel::timing {

// Wake-up burst of "H": the serial adapter ("УС-ППК") needs six quick letters,
// the USB one two slow ones; the communicator always takes three.
constexpr int kWakeSerialAdapterCount = 6;
constexpr int kWakeSerialAdapterMs = 100;
constexpr int kWakeUsbAdapterCount = 2;
constexpr int kWakeUsbAdapterMs = 500;
constexpr int kWakeCommunicatorCount = 3;
constexpr int kWakeCommunicatorMs = 100;

// Read.
constexpr int kBeforeIdentifyMs = 50;
constexpr int kIdentifyAnswerMs = 200;
constexpr int kCommunicatorIdentifyAnswerMs = 300;
constexpr int kAfterModelShownMs = 500;
constexpr int kReadPollMs = 100;
constexpr int kReadPolls = 128; // image size / 64

// Write.
constexpr int kCommunicatorWriteWakePauseMs = 1000;
constexpr int kWriteAnswerPolls = 117;
constexpr int kWriteAnswerPollMs = 1;

// Key code and MAC address.
constexpr int kKeyMacWakeMs = 3000;
constexpr int kAfterKeyCommandMs = 100;
constexpr int kKeyMacPolls = 1000;
constexpr int kKeyMacPollMs = 10;

// Encryption key and protected-keys code.
constexpr int kCodeWakeCount = 4;
constexpr int kCodeWakeMs = 100;
constexpr int kCodeLastWakeMs = 3000;
constexpr int kAfterCodeCommandMs = 100;
constexpr int kCodeCharGapMs = 200;
constexpr int kCodePadGapMs = 100;
constexpr int kCodeAnswerMs = 500;
constexpr int kAfterCodeAnswerMs = 50;

// Pass-through: the panel's wake-up (the communicator's six "H", five of
// them 100 ms apart), then 3000 ms before "X" and 1000 ms after it.
constexpr int kPassThroughWakeMs = 3000;
constexpr int kPassThroughSwitchMs = 1000;
constexpr int kCommunicatorPassThroughWakeCount = 6;
constexpr int kCommunicatorPassThroughWakeMs = 100;

// DTR pulse that restarts the panel.
constexpr int kDtrOnMs = 100;
constexpr int kDtrAfterMs = 1000;

// Longest wait for the port to take a block off our hands (9600 baud: 64 bytes in about 67 ms).
constexpr int kPortWriteMs = 2000;

} // namespace sentrel::timing
