#pragma once
// The web service's HTTP server: each connection serves one request, read
// whole by a deadline (its head sooner), and a source holds only a few
// connections while they are being read; a newcomer of a source at its
// limit ends that source's oldest one still reading, so slow peers never
// hold the workers others need. It takes over the library's step that
// serves one accepted socket, reading through a stream of its own.
#include <httplib.h>

#include <list>
#include <map>
#include <mutex>
#include <string>

#include "ReadLimits.h"

namespace tal::practiceweb {

class GatedServer : public httplib::Server {
public:
    explicit GatedServer(ReadLimits limits) : limits_(limits) {}
    // The request of the connection this thread serves has been read whole:
    // the connection is no longer one a newcomer may end.
    static void MarkRead();
    // Ends every connection still being read (the service stops).
    void EndReading();
    // Once bound: connects that arrive in a burst wait for their accept
    // instead of being dropped (a dropped one is tried again a second later).
    void WidenBacklog();

private:
    struct Reading {
        socket_t socket;
        bool reading = true;
    };
    bool process_and_close_socket(socket_t sock) override;
    // False when the source's places are all held by requests already read.
    bool Admit(const std::string& source, Reading& entry);
    void Leave(const std::string& source, Reading& entry);

    // The server and connection this thread serves, for MarkRead.
    static thread_local GatedServer* serving_;
    static thread_local Reading* entry_;

    ReadLimits limits_;
    std::mutex mutex_;
    std::map<std::string, std::list<Reading*>> sources_;  // the oldest first
};

}  // namespace tal::practiceweb
