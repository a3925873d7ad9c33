#pragma once
// The Beast and Asio names the server's parts share.

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "web/read_budget.h"

namespace mfi {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;

// A connection whose reading may be bounded: a stream's browser has little
// to say, and saying much quickly must not cost the server's thread.
using TcpStream = beast::basic_stream<tcp, asio::any_io_executor, ReadBudget>;

}  // namespace mfi
