#include "network/CConnection.h"

CConnection::CConnection() {
    receiveQueue_.Init(kQueueCapacity);
    sendQueue_.Init(kQueueCapacity);
    heldSendQueue_.Init(kQueueCapacity);
    spareQueue_.Init(kQueueCapacity);
}

CConnection::~CConnection() {
    receiveQueue_.Release();
    sendQueue_.Release();
    heldSendQueue_.Release();
    spareQueue_.Release();
}

void CConnection::Send(int length, const uint8_t* bytes) { sendQueue_.Write(bytes, length); }
