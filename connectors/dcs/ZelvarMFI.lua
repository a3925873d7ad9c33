-- Zelvar MFI: sends the own aircraft's flight data from DCS World to the
-- display, as its telemetry line over UDP.
--
-- Install: copy this folder to Saved Games\DCS\Scripts\ZelvarMFI\ and add
-- this one line to Saved Games\DCS\Scripts\Export.lua (create the file if
-- there is none; keep every line other tools put there):
--
--   pcall(function() dofile(lfs.writedir()..[[Scripts\ZelvarMFI\ZelvarMFI.lua]]) end)
--
-- The pcall keeps a missing or broken copy of this script from stopping the
-- lines after it, other tools' lines among them.
--
-- The script never writes Export.lua. It keeps the export hooks other tools
-- defined before it and calls them from its own, so the tools work together
-- whichever line comes first. A tool loaded after it that defines the hooks
-- without calling the earlier ones drops this script's: the display then
-- gets nothing while that tool works. Put this line last, or ask that tool
-- to chain. It cannot stop or slow the game: its socket
-- never waits, it reads the aircraft at most `linesPerSecond` times a second
-- of model time, and every hook's work runs under pcall, a failure being
-- written once to Saved Games\DCS\Logs\dcs.log.
--
-- Checked against a stand-in of the game's documented export functions, not
-- in the game. Where no source settled a sign or a meaning, the choice is a
-- switch in the table below: if a needle or a bar moves the wrong way on the
-- first flight, change its switch here.

local settings = {
  -- Where the lines go: "address:port", one entry a display. An IPv4 address,
  -- not a name (a name lookup could hold the game). A multicast group such as
  -- "239.255.50.83:20083" reaches every display on the local network that
  -- joined it (mfi --multicast 239.255.50.83).
  displays = { "127.0.0.1:20083" },
  -- Lines a second of model time; the display shows about 30.
  linesPerSecond = 30,
  -- The altimeter's pressure setting, mm Hg: no export function gives it.
  pressureSettingMmHg = 760,

  -- Unconfirmed senses and meanings. 1 sends the value as the game gives
  -- it, -1 turns it round.
  -- LoGetADIPitchBankYaw: pitch nose up positive, bank right wing down
  -- positive (one public tool negates both for its own gauge).
  pitchSign = 1,
  bankSign = 1,
  -- LoGetVerticalVelocity: climbing positive.
  climbSign = 1,
  -- LoGetAccelerationUnits().y: 1 in level flight. Set to 1 if it reads 0
  -- there (the display wants 1).
  loadFactorOffset = 0,
  -- LoGetSlipBallPosition: ball right positive; the display swings its ball
  -- 12 degrees for 1, so a scale of 0.5 shows the game's full swing as 6.
  slipSign = 1,
  slipScale = 1,
  -- LoGetGlideDeviation: glide slope above positive; LoGetSideDeviation:
  -- course to the right positive.
  glideSlopeSign = 1,
  courseSign = 1,
  -- LoGetControlPanel_HSI ADF_raw and RMI_raw: true when they are bearings
  -- from the nose (clockwise), false when they are directions on the card
  -- (clockwise from north, as the magnetic heading).
  bearingsFromNose = true,
  -- The flight director: LoGetNavigationInfo().Requirements' pitch and roll
  -- where the aircraft has them (their unit is unconfirmed: radians assumed;
  -- set the factor to 1 for degrees). Aircraft without them, or with
  -- directorFromRequirements = false, get their own pitch and bank, so the
  -- bars sit on the aircraft symbol.
  directorFromRequirements = true,
  directorDegreesPerUnit = 180 / math.pi,
}

-- Stand-ins for what an export function may not give: the radar altitude
-- is the height above the ground (LoGetAltitudeAboveGroundLevel) where the
-- radar altimeter gives no number; the spare field is 0; a value a function
-- does not give (no HSI, no engine data, no route) goes as 0.

-- A second dofile of this script would send every line twice.
if ZelvarMFIExportLoaded then return end
ZelvarMFIExportLoaded = true

local kDegreesPerRadian = 180 / math.pi
local kKmhPerMs = 3.6
local kFieldCount = 30
local kLineFormat = string.rep("%.3f ", kFieldCount) .. "$"

local sqrt, format, unpack = math.sqrt, string.format, unpack
local huge = math.huge

local logWrite
if log and log.write then
  logWrite = function(message) log.write("ZELVAR-MFI", log.ERROR or log.INFO, message) end
else
  logWrite = print
end

-- One entry a place that can fail, so a fault repeated every frame shows
-- once in dcs.log.
local reported = {}
-- The report itself cannot fail: an error's __tostring may raise or give no
-- string, and the log may refuse the line, and none of that may reach the game.
local function reportOnce(where, message)
  if reported[where] then return end
  reported[where] = true
  local told, text = pcall(tostring, message)
  if not told or type(text) ~= "string" then text = "an error that cannot be told as text" end
  pcall(logWrite, "Zelvar MFI: " .. where .. " failed, later failures there are not logged: " .. text)
end

-- The display's line, one value a field, filled in place before each send.
local values = {}
for i = 1, kFieldCount do values[i] = 0 end

local udp = nil
local destinations = {}  -- { address, port } pairs
local nextSendTime = 0
local sendInterval = 1 / settings.linesPerSecond

local function isFinite(x)
  return type(x) == "number" and x == x and x ~= huge and x ~= -huge
end

local function numberOr0(x)
  if isFinite(x) then return x end
  return 0
end

-- A direction counted clockwise from north as the card wants it: counter-
-- clockwise, from 0 up to 360.
local function cardDirection(clockwiseDegrees)
  return (360 - clockwiseDegrees) % 360
end

local function isMulticast(address)
  local first = tonumber(address:match("^(%d+)%."))
  return first ~= nil and first >= 224 and first <= 239
end

local function parseDisplays()
  destinations = {}
  for _, entry in ipairs(settings.displays) do
    local address, port = tostring(entry):match("^(%d+%.%d+%.%d+%.%d+):(%d+)$")
    port = tonumber(port)
    if address and port and port >= 1 and port <= 65535 then
      destinations[#destinations + 1] = { address, port }
    else
      reportOnce("display " .. tostring(entry), "not an IPv4 address:port")
    end
  end
end

-- Adds a search pattern once, however many missions start.
local function withPattern(patterns, pattern)
  if patterns:find(pattern, 1, true) then return patterns end
  return patterns .. ";" .. pattern
end

local function openSocket()
  -- Where the game keeps LuaSocket, as its reference export script says.
  package.path = withPattern(package.path, lfs.currentdir() .. "/LuaSocket/?.lua")
  package.cpath = withPattern(package.cpath, lfs.currentdir() .. "/LuaSocket/?.dll")
  local socket = require("socket")
  local opened = assert(socket.udp())
  opened:settimeout(0)
  for _, destination in ipairs(destinations) do
    if isMulticast(destination[1]) then
      -- The local network only, and a display on this computer hears it too.
      -- Older LuaSocket builds may lack the options; the system defaults
      -- are the same.
      pcall(opened.setoption, opened, "ip-multicast-ttl", 1)
      pcall(opened.setoption, opened, "ip-multicast-loop", true)
      break
    end
  end
  return opened
end

-- t[key][inner], or nil where a table is missing.
local function nested(t, key, inner)
  local middle = t and t[key]
  return middle and middle[inner]
end

-- The radar altimeter's height, which sees buildings, where the game gives
-- it; the height above the ground otherwise.
local function radarAltitude()
  local radar = LoGetRadarAltimeter and LoGetRadarAltimeter()
  if isFinite(radar) then return radar end
  return LoGetAltitudeAboveGroundLevel()
end

-- Fills `values` from the export functions; false when no aircraft is flown
-- (in the menus and as a spectator the game has no own aircraft's data).
local function readAircraft()
  local own = LoGetSelfData()
  if type(own) ~= "table" then return false end
  local altitude = LoGetAltitudeAboveSeaLevel()
  local indicatedAirspeed = LoGetIndicatedAirSpeed()
  local pitch, bank = LoGetADIPitchBankYaw()
  local magneticYaw = LoGetMagneticYaw()
  if not (isFinite(altitude) and isFinite(indicatedAirspeed) and isFinite(pitch) and isFinite(bank)
          and isFinite(magneticYaw)) then
    return false
  end
  local s = settings
  local pitchDegrees = s.pitchSign * pitch * kDegreesPerRadian
  local bankDegrees = s.bankSign * bank * kDegreesPerRadian
  local headingDegrees = (magneticYaw * kDegreesPerRadian) % 360

  local acceleration = LoGetAccelerationUnits()
  local engine = LoGetEngineInfo()
  local hsi = LoGetControlPanel_HSI()
  local mech = LoGetMechInfo()
  local navigation = LoGetNavigationInfo and LoGetNavigationInfo()
  local requirements = navigation and navigation.Requirements

  local directorPitch, directorBank = pitchDegrees, bankDegrees
  if s.directorFromRequirements and requirements and isFinite(requirements.pitch) and isFinite(requirements.roll) then
    directorPitch = s.pitchSign * requirements.pitch * s.directorDegreesPerUnit
    directorBank = s.bankSign * requirements.roll * s.directorDegreesPerUnit
  end

  local adf, rmi = 0, 0
  if hsi and isFinite(hsi.ADF_raw) and isFinite(hsi.RMI_raw) then
    local base = s.bearingsFromNose and headingDegrees or 0
    adf = cardDirection(base + hsi.ADF_raw * kDegreesPerRadian)
    rmi = cardDirection(base + hsi.RMI_raw * kDegreesPerRadian)
  end

  local distance = 0
  local route = LoGetRoute()
  local position = own.Position
  local waypoint = route and route.goto_point and route.goto_point.world_point
  if position and waypoint then
    local north = numberOr0(waypoint.x) - numberOr0(position.x)
    local east = numberOr0(waypoint.z) - numberOr0(position.z)
    distance = sqrt(north * north + east * east)
  end

  local v = values
  v[1] = altitude
  v[2] = indicatedAirspeed * kKmhPerMs
  v[3] = nested(engine, "RPM", "left")
  v[4] = pitchDegrees
  v[5] = bankDegrees
  v[6] = 0
  v[7] = numberOr0(LoGetAngleOfAttack())  -- degrees, though the reference list says radians
  v[8] = numberOr0(acceleration and acceleration.y) + s.loadFactorOffset
  v[9] = s.climbSign * numberOr0(LoGetVerticalVelocity())
  v[10] = LoGetMachNumber()
  v[11] = directorPitch
  v[12] = directorBank
  v[13] = adf
  v[14] = rmi
  v[15] = cardDirection(headingDegrees)
  v[16] = s.slipSign * s.slipScale * numberOr0(LoGetSlipBallPosition())
  v[17] = s.pressureSettingMmHg
  v[18] = radarAltitude()
  v[19] = s.glideSlopeSign * numberOr0(LoGetGlideDeviation())
  v[20] = s.courseSign * numberOr0(LoGetSideDeviation())
  v[21] = nested(engine, "RPM", "right")
  v[22] = nested(engine, "Temperature", "left")
  v[23] = nested(engine, "Temperature", "right")
  v[24] = engine and engine.fuel_internal
  v[25] = engine and engine.fuel_external
  v[26] = LoGetTrueAirSpeed()
  v[27] = distance
  v[28] = nested(mech, "flaps", "value")
  v[29] = nested(mech, "speedbrakes", "value")
  v[30] = nested(mech, "gear", "value")
  -- A nil or a NaN would make the display refuse the whole line.
  for i = 1, kFieldCount do
    local x = v[i]
    if not isFinite(x) then v[i] = 0 end
  end
  return true
end

local function sendLine()
  if LoIsOwnshipExportAllowed and not LoIsOwnshipExportAllowed() then return end
  if not readAircraft() then return end
  local line = format(kLineFormat, unpack(values, 1, kFieldCount))
  for i = 1, #destinations do
    local destination = destinations[i]
    -- Never waits; a display that is not running costs nothing.
    udp:sendto(line, destination[1], destination[2])
  end
end

local function afterFrame()
  if udp == nil then return end
  local now = LoGetModelTime()
  if not isFinite(now) then return end
  -- A new mission starts its model time again from 0.
  if now < nextSendTime - sendInterval then nextSendTime = now end
  if now < nextSendTime then return end
  nextSendTime = nextSendTime + sendInterval
  -- After a pause the lines start again at the pace, not in a burst.
  if nextSendTime <= now then nextSendTime = now + sendInterval end
  sendLine()
end

local function stop()
  if udp then
    local closing = udp
    udp = nil
    closing:close()
  end
end

local function start()
  -- A start without a stop before it keeps one socket, not two.
  stop()
  parseDisplays()
  nextSendTime = 0
  udp = openSocket()
end

-- Our hook, called after the hook that was defined before it, each under
-- pcall: a fault in either stays out of the game and out of the other.
local function chained(name, previous, own)
  local previousName = "the earlier " .. name
  return function(...)
    if previous then
      local ok, message = pcall(previous, ...)
      if not ok then reportOnce(previousName, message) end
    end
    local ok, message = pcall(own)
    if not ok then reportOnce(name, message) end
  end
end

LuaExportStart = chained("LuaExportStart", LuaExportStart, start)
LuaExportAfterNextFrame = chained("LuaExportAfterNextFrame", LuaExportAfterNextFrame, afterFrame)
LuaExportStop = chained("LuaExportStop", LuaExportStop, stop)
