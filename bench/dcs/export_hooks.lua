-- The DCS World connector's cost inside the game's frame: the time of the
-- export hooks a frame, in the stand-in of the export environment
-- (tests/dcs/export_standin.lua), at 120 frames a second of model time.
--   lua5.1 bench/dcs/export_hooks.lua
-- Prints "key value unit" lines: the median, 95th percentile and largest
-- time a frame, over every frame and over the frames that send a line, with
-- a display listening on loopback and with none. The stand-in's functions
-- build their tables as the game's do, so their cost is in the figures.

local here = arg[0]:match("^(.*)/[^/]*$") or "."
local socket = require("socket")
local standin = dofile(here .. "/../../tests/dcs/export_standin.lua")
local script = here .. "/../../connectors/dcs/ZelvarMFI.lua"

local kSeconds = 60
local kRounds = 5

local function percentile(sorted, fraction)
  return sorted[math.max(1, math.ceil(#sorted * fraction))]
end

local function report(prefix, times)
  table.sort(times)
  print(string.format("%s.median %.2f us", prefix, percentile(times, 0.5) * 1e6))
  print(string.format("%s.p95 %.2f us", prefix, percentile(times, 0.95) * 1e6))
  print(string.format("%s.max %.2f us", prefix, times[#times] * 1e6))
end

-- Times every frame's hooks over kRounds flights of kSeconds; a frame whose
-- line reached `display` (or, with none, every fourth frame, when a line
-- is due) counts as a sending frame.
local function measure(prefix, displays, display)
  local all, sending = {}, {}
  for _ = 1, kRounds do
    standin.install(here .. "/../../tests/dcs")
    standin.load(script, displays)
    local hook = LuaExportAfterNextFrame
    local frame = 0
    -- Each frame's hook timed on its own, in place of the loop's call.
    LuaExportAfterNextFrame = nil
    standin.fly(kSeconds, function()
      local started = socket.gettime()
      hook()
      local took = socket.gettime() - started
      all[#all + 1] = took
      local sent = frame % 4 == 0
      if display then sent = display:receive() ~= nil end
      if sent then sending[#sending + 1] = took end
      frame = frame + 1
    end)
    LuaExportStop()
  end
  report(prefix .. ".frame", all)
  report(prefix .. ".sending_frame", sending)
  print(string.format("%s.lines_a_second %.1f /s", prefix, #sending / (kRounds * kSeconds)))
end

local display = assert(socket.udp())
assert(display:setsockname("127.0.0.1", 0))
display:settimeout(0)
local _, port = display:getsockname()
measure("listening", string.format('{ "127.0.0.1:%d" }', port), display)
display:close()

local silent = assert(socket.udp())
assert(silent:setsockname("127.0.0.1", 0))
local _, silentPort = silent:getsockname()
silent:close()
measure("no_display", string.format('{ "127.0.0.1:%d" }', silentPort), nil)
