-- The DCS World connector in a stand-in of the game's export environment
-- (export_standin.lua), its lines received over UDP on loopback:
--   lua5.1 tests/dcs/connector_test.lua
-- Prints the largest difference of each field from the scripted flight and
-- exits 1 at the first failed check.

local here = arg[0]:match("^(.*)/[^/]*$") or "."
local script = here .. "/../../connectors/dcs/ZelvarMFI.lua"
local socket = require("socket")
local standin = dofile(here .. "/export_standin.lua")

local kFieldNames = {
  "Altitude", "IndicatedAirspeed", "EngineRpmLeft", "Pitch", "Bank", "Spare", "AngleOfAttack", "LoadFactor",
  "VerticalSpeed", "Mach", "DirectorPitch", "DirectorBank", "AdfBearing", "RmiBearing", "Heading", "Slip",
  "PressureSetting", "RadarAltitude", "GlideSlopeDeviation", "CourseDeviation", "EngineRpmRight",
  "EngineTemperatureLeft", "EngineTemperatureRight", "FuelFirstGroup", "FuelSecondGroup", "TrueAirspeed",
  "WaypointDistance", "Flaps", "Airbrake", "GearDown",
}
-- Directions on the card: a difference across north is the short way round.
local kCardFields = { [13] = true, [14] = true, [15] = true }
-- The line carries three decimals.
local kTolerance = 0.0006
local kLinesPerSecond = 30

local failures = 0
local function check(condition, message)
  if not condition then
    failures = failures + 1
    io.stderr:write("FAIL: " .. message .. "\n")
  end
end

-- A UDP socket on loopback that a display would be; `take()` returns the
-- datagrams that have arrived since the last call.
local function receiver()
  local udp = assert(socket.udp())
  assert(udp:setsockname("127.0.0.1", 0))
  udp:settimeout(0)
  local _, port = udp:getsockname()
  return {
    port = port,
    take = function()
      local arrived = {}
      while true do
        local datagram = udp:receive()
        if not datagram then return arrived end
        arrived[#arrived + 1] = datagram
      end
    end,
    close = function() udp:close() end,
  }
end

-- A port on loopback where nothing listens.
local function silentPort()
  local udp = assert(socket.udp())
  assert(udp:setsockname("127.0.0.1", 0))
  local _, port = udp:getsockname()
  udp:close()
  return port
end

-- The thirty numbers of a line, or nil when it is not "30 numbers each
-- followed by a blank, then $".
local function fieldsOf(line)
  if not line:match("^[-%d%. ]+%$$") then return nil end
  local fields = {}
  for number, blank in line:gmatch("([^ $]+)( ?)") do
    if blank ~= " " then return nil end
    fields[#fields + 1] = tonumber(number)
  end
  if #fields ~= 30 then return nil end
  return fields
end

-- Flies `seconds` with the connector sending to one receiver; returns the
-- lines with the model time of the frame that sent them.
local function flyReceiving(seconds, prepare)
  local display = receiver()
  standin.install(here)
  if prepare then prepare() end
  standin.load(script, string.format('{ "127.0.0.1:%d" }', display.port))
  local sent = {}
  standin.fly(seconds, function(t)
    for _, line in ipairs(display.take()) do sent[#sent + 1] = { t = t, line = line } end
  end)
  display.close()
  return sent
end

local function countWhere(list, predicate)
  local n = 0
  for _, item in ipairs(list) do if predicate(item) then n = n + 1 end end
  return n
end

-- The scripted flight: every field, and the pace.
do
  local earlierFrames, earlierStarts, earlierStops = 0, 0, 0
  local sent = flyReceiving(10, function()
    -- A tool whose line comes before ours in Export.lua.
    LuaExportStart = function() earlierStarts = earlierStarts + 1 end
    LuaExportAfterNextFrame = function() earlierFrames = earlierFrames + 1 end
    LuaExportStop = function() earlierStops = earlierStops + 1 end
  end)
  check(earlierFrames == 10 * standin.framesPerSecond and earlierStarts == 1 and earlierStops == 1,
        string.format("the earlier tool's hooks ran %d frames, %d starts, %d stops", earlierFrames, earlierStarts,
                      earlierStops))
  check(#standin.logged == 0, "nothing logged in a good flight: " .. table.concat(standin.logged, "; "))
  check(#sent >= 10 * kLinesPerSecond - 1 and #sent <= 10 * kLinesPerSecond,
        "about 30 lines a second for 10 s, got " .. #sent)
  for second = 0, 9 do
    local inSecond = countWhere(sent, function(s) return s.t >= second and s.t < second + 1 end)
    check(inSecond <= kLinesPerSecond, string.format("%d lines in second %d", inSecond, second))
  end

  local largest = {}
  for i = 1, 30 do largest[i] = 0 end
  local malformed = 0
  for _, s in ipairs(sent) do
    local fields = fieldsOf(s.line)
    if not fields then
      malformed = malformed + 1
    else
      local truth = standin.truth(s.t)
      for i = 1, 30 do
        local difference = math.abs(fields[i] - truth[i])
        if kCardFields[i] then difference = math.min(difference, 360 - difference) end
        largest[i] = math.max(largest[i], difference)
      end
    end
  end
  check(malformed == 0, malformed .. " lines not in the line format, e.g. " .. tostring(sent[1] and sent[1].line))
  print("largest difference per field over " .. #sent .. " lines (display units):")
  for i = 1, 30 do
    print(string.format("  %2d %-24s %.6f", i, kFieldNames[i], largest[i]))
    check(largest[i] <= kTolerance, kFieldNames[i] .. " differs by " .. largest[i])
  end
  -- One line from the middle of the turn, for a picture of the page.
  local middle = sent[math.floor(#sent / 2)]
  if middle then print("line at t = " .. middle.t .. " s: " .. middle.line) end
end

-- A tool whose line comes after ours and chains our hooks.
do
  local laterFrames = 0
  local display = receiver()
  standin.install(here)
  standin.load(script, string.format('{ "127.0.0.1:%d" }', display.port))
  local ours = LuaExportAfterNextFrame
  LuaExportAfterNextFrame = function()
    ours()
    laterFrames = laterFrames + 1
  end
  local lines = 0
  standin.fly(2, function() lines = lines + #display.take() end)
  display.close()
  check(laterFrames == 2 * standin.framesPerSecond, "the later tool's hook ran " .. laterFrames .. " frames")
  check(lines == 2 * kLinesPerSecond, "ours sent " .. lines .. " lines when chained by a later tool")
end

-- A second mission in the same script: model time starts again from 0, and
-- the socket closed by the first mission's end is opened again.
do
  local display = receiver()
  standin.install(here)
  standin.load(script, string.format('{ "127.0.0.1:%d" }', display.port))
  local lines = {}
  for mission = 1, 2 do
    lines[mission] = 0
    standin.fly(1, function() lines[mission] = lines[mission] + #display.take() end)
    LuaExportAfterNextFrame()
    lines[mission] = lines[mission] + #display.take()
  end
  display.close()
  check(lines[1] == kLinesPerSecond and lines[2] == kLinesPerSecond,
        string.format("two missions sent %d and %d lines, nothing after their ends", lines[1], lines[2]))
  check(#standin.logged == 0, "two missions logged " .. table.concat(standin.logged, "; "))
end

-- A second dofile of the connector sends nothing twice.
do
  local display = receiver()
  standin.install(here)
  local displays = string.format('{ "127.0.0.1:%d" }', display.port)
  standin.load(script, displays)
  standin.load(script, displays)
  local lines = 0
  standin.fly(1, function() lines = lines + #display.take() end)
  display.close()
  check(lines == kLinesPerSecond, "loaded twice, " .. lines .. " lines in a second")
end

-- Nothing is sent and nothing raised: no aircraft (every function nil), the
-- menus (no own aircraft's data, other calls still giving numbers), a server
-- that forbids exporting the own aircraft (its calls failing), no model time.
do
  local cases = {
    { name = "no aircraft", replace = function()
        for name in pairs(_G) do
          if name:match("^LoGet") and name ~= "LoGetModelTime" then standin.functions[name] = function() return nil end end
        end
      end },
    { name = "menus", replace = standin.scenes.menus },
    { name = "export forbidden", replace = standin.scenes.exportForbidden },
    { name = "no model time", replace = function()
        standin.functions.LoGetModelTime = function() return nil end
      end },
  }
  for _, case in ipairs(cases) do
    standin.functions = {}
    standin.install(here)
    case.replace()
    local sent = flyReceiving(1)
    check(#sent == 0, case.name .. ": " .. #sent .. " lines sent")
    check(#standin.logged == 0, case.name .. ": logged " .. table.concat(standin.logged, "; "))
  end
  standin.functions = {}
end

-- What the game gives, and what the first line must show of it, in cases
-- the scripted flight does not meet. `replace` sets the stand-in's functions;
-- `prepare` runs after the game's globals are set, before the script loads.
do
  local kSu27Engine = {
    RPM = { left = 87.45, right = 87.45 }, Temperature = { left = 626.99, right = 626.99 },
    fuel_internal = 3773.27, fuel_external = 0, FuelConsumption = { left = 0.150, right = 0.150 },
    EngineStart = { left = 0, right = 0 },
  }
  local kSu27Hsi = { Course = 0.7655, ADF_raw = 5.5812, RMI_raw = 5.4093, BearingPointer = 0.8013,
                     HeadingPointer = 0.0982, Heading_raw = 6.2832, CourseDeviation = 0 }
  local function near(a, b) return a ~= nil and b ~= nil and math.abs(a - b) <= 2 * kTolerance end
  -- The needle's card direction for a bearing from the nose, from the line's own heading.
  local function needle(fields, fromNoseRadians)
    local heading = (360 - fields[15]) % 360
    return (360 - (heading + math.deg(fromNoseRadians))) % 360
  end
  local cases = {
    { name = "the angle of attack, 4.2 degrees, arrives as 4.2",
      replace = function() standin.functions.LoGetAngleOfAttack = function() return 4.2 end end,
      check = function(fields) return fields[7] == 4.2 end },
    { name = "a Su-27's logged engine table",
      replace = function() standin.functions.LoGetEngineInfo = function() return kSu27Engine end end,
      check = function(fields)
        return fields[3] == 87.45 and fields[21] == 87.45 and fields[22] == 626.99 and fields[23] == 626.99
           and fields[24] == 3773.27 and fields[25] == 0
      end },
    { name = "a Su-27's logged HSI table",
      replace = function() standin.functions.LoGetControlPanel_HSI = function() return kSu27Hsi end end,
      check = function(fields)
        return near(fields[13], needle(fields, kSu27Hsi.ADF_raw)) and near(fields[14], needle(fields, kSu27Hsi.RMI_raw))
      end },
    { name = "nothing tuned: the needles point at the nose",
      replace = standin.scenes.nothingTuned,
      check = function(fields) return fields[13] == fields[15] and fields[14] == fields[15] end },
    { name = "no radar altimeter: the height above the ground",
      prepare = function() LoGetRadarAltimeter = nil end,
      check = function(fields, t) return near(fields[18], standin.flight(t).heightAboveGround) end },
    { name = "the radar altimeter gives no number: the height above the ground",
      replace = function() standin.functions.LoGetRadarAltimeter = function() return nil end end,
      check = function(fields, t) return near(fields[18], standin.flight(t).heightAboveGround) end },
  }
  for _, case in ipairs(cases) do
    standin.functions = {}
    if case.replace then case.replace() end
    local sent = flyReceiving(1, case.prepare)
    standin.functions = {}
    local fields = sent[1] and fieldsOf(sent[1].line)
    check(#sent == kLinesPerSecond and fields ~= nil and case.check(fields, sent[1].t),
          case.name .. ": " .. #sent .. " lines, the first " .. tostring(sent[1] and sent[1].line))
    check(#standin.logged == 0, case.name .. ": logged " .. table.concat(standin.logged, "; "))
  end
end

-- The line the script's header gives for Export.lua, followed by another
-- tool's line, run as the game runs Export.lua: with the script in place it
-- loads it, with the script missing it raises nothing, and the other tool's
-- line runs either way.
do
  local scriptFile = assert(io.open(script, "r"))
  local scriptText = scriptFile:read("*a")
  scriptFile:close()
  local installLine = scriptText:match("\n%-%-%s+(pcall%(function%(%) dofile%(lfs%.writedir%(%)[^\n]*)\n")
  check(installLine ~= nil, "the script's header gives the pcall line for Export.lua")
  local writeDir = os.tmpname()
  os.remove(writeDir)
  assert(os.execute("mkdir '" .. writeDir .. "'") == 0)
  -- lfs.writedir() .. [[Scripts\ZelvarMFI\ZelvarMFI.lua]] names this file here.
  local installed = writeDir .. "/Scripts\\ZelvarMFI\\ZelvarMFI.lua"
  local exportLua = writeDir .. "/Export.lua"
  local exportFile = assert(io.open(exportLua, "w"))
  exportFile:write((installLine or "") .. "\nOtherToolLoaded = true\n")
  exportFile:close()
  for _, present in ipairs({ true, false }) do
    local display = receiver()
    standin.install(writeDir)
    OtherToolLoaded = nil
    if present then
      local text = scriptText:gsub('displays = { "127%.0%.0%.1:20083" }',
                               string.format('displays = { "127.0.0.1:%d" }', display.port), 1)
      local file = assert(io.open(installed, "w"))
      file:write(text)
      file:close()
    else
      os.remove(installed)
    end
    local ok, message = pcall(dofile, exportLua)
    local lines = 0
    standin.fly(1, function() lines = lines + #display.take() end)
    display.close()
    local case = present and "the script in place" or "the script missing"
    check(ok, case .. ": Export.lua raised " .. tostring(message))
    check(OtherToolLoaded == true, case .. ": the next line of Export.lua did not run")
    check(lines == (present and kLinesPerSecond or 0), case .. ": " .. lines .. " lines in a second")
  end
  os.remove(installed)
  os.remove(exportLua)
  os.remove(writeDir)
end

-- An aircraft without an HSI, engine data, route or director: the line goes,
-- those fields 0.
do
  for _, name in ipairs({ "LoGetControlPanel_HSI", "LoGetEngineInfo", "LoGetRoute", "LoGetNavigationInfo",
                          "LoGetMechInfo" }) do
    standin.functions[name] = function() return nil end
  end
  local sent = flyReceiving(1)
  standin.functions = {}
  check(#sent == kLinesPerSecond, "without the optional tables, " .. #sent .. " lines")
  local fields = sent[1] and fieldsOf(sent[1].line)
  check(fields ~= nil and fields[13] == 0 and fields[24] == 0 and fields[27] == 0 and fields[30] == 0,
        "the missing tables' fields are 0: " .. tostring(sent[1] and sent[1].line))
  check(fields ~= nil and math.abs(fields[11] - fields[4]) < 1e-3,
        "without a director the bars take the aircraft's pitch")
end

-- A function that throws: logged once, and the lines go on.
do
  local throwFrom, throwUntil = 2.0, 2.5
  local currentTime = 0
  standin.functions.LoGetEngineInfo = function()
    if currentTime >= throwFrom and currentTime < throwUntil then error("engine data unavailable") end
    return { RPM = { left = 80, right = 80 } }
  end
  local sent = flyReceiving(3, function()
    local modelTime = LoGetModelTime
    LoGetModelTime = function()
      currentTime = modelTime()
      return currentTime
    end
  end)
  standin.functions = {}
  check(#standin.logged == 1, "the failure logged once, got " .. #standin.logged .. ": " .. table.concat(standin.logged, "; "))
  check(standin.logged[1] ~= nil and standin.logged[1]:find("engine data unavailable", 1, true) ~= nil,
        "the log names the failure")
  local during = countWhere(sent, function(s) return s.t >= throwFrom and s.t < throwUntil end)
  local after = countWhere(sent, function(s) return s.t >= throwUntil end)
  check(during == 0, during .. " lines while the function threw")
  check(after >= 14, "the lines went on after the fault: " .. after)
  local firstAfter
  for _, s in ipairs(sent) do if s.t >= throwUntil then firstAfter = s.t break end end
  check(firstAfter ~= nil and firstAfter <= throwUntil + 1 / kLinesPerSecond + 1e-9,
        "the first line after the fault came at " .. tostring(firstAfter))
end

-- A fault in an earlier tool's hook stays there: logged once, ours goes on.
do
  local sent = flyReceiving(1, function()
    LuaExportAfterNextFrame = function() error("earlier tool broke") end
  end)
  check(#sent == kLinesPerSecond, "behind a broken earlier tool, " .. #sent .. " lines")
  check(#standin.logged == 1, "the earlier tool's fault logged once, got " .. #standin.logged)
end

-- The earlier tool's error cannot be told as text, or the log refuses the
-- line: the failure still stays out of the game, and our lines go on.
do
  local untellable = {
    ["raising __tostring"] = setmetatable({}, { __tostring = function() error("no text") end }),
    ["__tostring giving a table"] = setmetatable({}, { __tostring = function() return {} end }),
  }
  for name, errorValue in pairs(untellable) do
    local flown, sent = pcall(flyReceiving, 1, function()
      LuaExportAfterNextFrame = function() error(errorValue) end
    end)
    check(flown and #sent == kLinesPerSecond, "an earlier tool's error with a " .. name .. " reached the game")
    check(#standin.logged == 1 and standin.logged[1]:find("cannot be told as text", 1, true) ~= nil,
          "an earlier tool's error with a " .. name .. " not logged")
  end
  local flown, sent = pcall(flyReceiving, 1, function()
    log.write = function() error("the log is full") end
    LuaExportAfterNextFrame = function() error("earlier tool broke") end
  end)
  check(flown and #sent == kLinesPerSecond, "a log that failed to write reached the game")
end

-- No display running: nothing raised, nothing logged.
do
  standin.install(here)
  standin.load(script, string.format('{ "127.0.0.1:%d", "127.0.0.1:%d" }', silentPort(), silentPort()))
  standin.fly(2)
  check(#standin.logged == 0, "with no display, logged " .. table.concat(standin.logged, "; "))
end

if failures > 0 then
  io.stderr:write(failures .. " checks failed\n")
  os.exit(1)
end
print("all checks passed")
