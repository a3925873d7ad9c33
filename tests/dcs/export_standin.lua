-- A stand-in for DCS World's export environment, as the game's reference
-- export script, the export tools that read it every frame and the values
-- logged in the game describe it: lfs, log, the own aircraft's LoGet*
-- functions in the units and ranges the game really gives (the angle of
-- attack in degrees, yaw above 2 pi and below 0, a Su-27's engine and HSI
-- tables, the pressure fixed at 760, warning keys absent), and the frame
-- loop that calls the export hooks. The aircraft flies a scripted climbing
-- right turn past two beacons, over a building for a while; `truth(t)` gives
-- the same moment in the display's units and senses, computed separately
-- from the game's. `standin.scenes` holds what the game does off the
-- scripted flight: menus, a server forbidding the export, nothing tuned.
--
--   local standin = dofile(".../export_standin.lua")
--   standin.install(folder)           -- globals as the game sets them
--   standin.load(script, displays)    -- dofile of the connector
--   standin.fly(seconds, onFrame)     -- Start, frames at 120 Hz, Stop

local standin = {}

local kFramesPerSecond = 120
local kDegree = math.pi / 180
local kMetresPerSecondTurnSpeed = 150
local kTurnDegreesPerSecond = 3
local kStartHeading = 350  -- crosses north during the turn
local kFullTurn = 2 * math.pi
-- The radar altimeter sees a building's roof where the height above the
-- ground does not.
local kBuildingFrom, kBuildingUntil, kBuildingHeight = 3, 5, 45
-- Until then the game's yaw runs a turn above 2 pi (8.22 at model time 0
-- in a logged flight), then from -pi to pi.
local kYawAboveFullTurnUntil = 1
local kTurnRadius = kMetresPerSecondTurnSpeed / (kTurnDegreesPerSecond * kDegree)

-- Beacons in the game's world axes (x north, z east), metres.
standin.ndb = { x = 9000, z = 7000 }
standin.vor = { x = -6000, z = 11000 }

standin.framesPerSecond = kFramesPerSecond

-- Where the aircraft is at `t`: a constant-rate right turn from the origin.
local function position(t)
  local h0 = kStartHeading * kDegree
  local h = (kStartHeading + kTurnDegreesPerSecond * t) * kDegree
  return kTurnRadius * (math.sin(h) - math.sin(h0)), -kTurnRadius * (math.cos(h) - math.cos(h0))
end

-- Clockwise direction from north, 0 up to 360 degrees.
local function bearing(fromX, fromZ, to)
  return math.deg(math.atan2(to.z - fromZ, to.x - fromX)) % 360
end

-- The scripted flight at model time `t`, in the units a pilot reads them.
function standin.flight(t)
  local x, z = position(t)
  local f = {}
  f.heading = (kStartHeading + kTurnDegreesPerSecond * t) % 360
  f.pitch = 6 + 0.2 * t
  f.bank = 30
  f.altitude = 1500 + 25 * t
  f.heightAboveGround = f.altitude - 320
  f.overBuilding = t >= kBuildingFrom and t < kBuildingUntil
  f.radarAltitude = f.heightAboveGround - (f.overBuilding and kBuildingHeight or 0)
  f.verticalSpeed = 25
  f.indicatedAirspeed = 140 + 0.5 * t  -- m/s
  f.trueAirspeed = f.indicatedAirspeed * 1.08
  f.mach = f.trueAirspeed / 335
  f.angleOfAttack = 4 + 0.1 * t
  f.loadFactor = 1.15
  f.slip = 0.25
  f.glideSlope = -0.3 + 0.02 * t
  f.course = 0.4 - 0.05 * t
  f.rpm = { 88, 89 }
  f.temperature = { 520, 530 }
  f.fuel = { 3200 - 2 * t, 800 }
  f.flaps, f.airbrake = 0.5, 0.3
  f.gear = math.max(0, 1 - t / 4)
  f.directorPitch, f.directorBank = 7, 25
  f.x, f.z = x, z
  f.ndbBearing = bearing(x, z, standin.ndb)
  f.vorBearing = bearing(x, z, standin.vor)
  f.waypointDistance = math.sqrt((standin.ndb.x - x) ^ 2 + (standin.ndb.z - z) ^ 2)
  return f
end

-- The same moment as the display's thirty fields, in their units and senses
-- (docs/telemetry-line.md).
function standin.truth(t)
  local f = standin.flight(t)
  local ccw = function(degrees) return (360 - degrees) % 360 end
  return {
    f.altitude, f.indicatedAirspeed * 3.6, f.rpm[1], f.pitch, f.bank, 0, f.angleOfAttack, f.loadFactor,
    f.verticalSpeed, f.mach, f.directorPitch, f.directorBank, ccw(f.ndbBearing), ccw(f.vorBearing), ccw(f.heading),
    f.slip, 760, f.radarAltitude, f.glideSlope, f.course, f.rpm[2], f.temperature[1], f.temperature[2],
    f.fuel[1], f.fuel[2], f.trueAirspeed, f.waypointDistance, f.flaps, f.airbrake, f.gear,
  }
end

-- Angles as the game gives them from -pi to pi, and from 0 to 2 pi.
local function signedRadians(degrees)
  return ((degrees + 180) % 360 - 180) * kDegree
end
local function positiveRadians(degrees)
  return (degrees % 360) * kDegree
end

-- The yaw: above 2 pi early in the flight, below 0 after it.
local function gameYaw(degrees, t)
  if t < kYawAboveFullTurnUntil then return positiveRadians(degrees) + kFullTurn end
  return signedRadians(degrees)
end

local now = 0
local flight = standin.flight(0)

-- The game's functions, reading the flight at the current model time in
-- the game's units. Replace one with standin.functions[name] = f (nil
-- restores the stand-in's own at the next install).
local export = {
  LoGetModelTime = function() return now end,
  LoIsOwnshipExportAllowed = function() return true end,
  LoGetIndicatedAirSpeed = function() return flight.indicatedAirspeed end,
  LoGetTrueAirSpeed = function() return flight.trueAirspeed end,
  LoGetAltitudeAboveSeaLevel = function() return flight.altitude end,
  LoGetAltitudeAboveGroundLevel = function() return flight.heightAboveGround end,
  LoGetRadarAltimeter = function() return flight.radarAltitude end,
  LoGetAngleOfAttack = function() return flight.angleOfAttack end,
  LoGetAccelerationUnits = function() return { x = 0.05, y = flight.loadFactor, z = 0.01 } end,
  LoGetVerticalVelocity = function() return flight.verticalSpeed end,
  LoGetMachNumber = function() return flight.mach end,
  LoGetADIPitchBankYaw = function()
    return flight.pitch * kDegree, flight.bank * kDegree, gameYaw(flight.heading, now)
  end,
  LoGetMagneticYaw = function() return gameYaw(flight.heading, now) end,
  LoGetGlideDeviation = function() return flight.glideSlope end,
  LoGetSideDeviation = function() return flight.course end,
  LoGetSlipBallPosition = function() return flight.slip end,
  -- Logged at 760 at 2437 m: it does not follow the altitude.
  LoGetBasicAtmospherePressure = function() return 760 end,
  -- A Su-27's table, its angles from 0 to 2 pi.
  LoGetControlPanel_HSI = function()
    return {
      ADF_raw = positiveRadians(flight.ndbBearing - flight.heading),
      RMI_raw = positiveRadians(flight.vorBearing - flight.heading),
      Heading_raw = positiveRadians(flight.heading),
      HeadingPointer = 0.0982, Course = 0.7655, BearingPointer = 0.8013, CourseDeviation = 0,
    }
  end,
  -- A Su-27's table.
  LoGetEngineInfo = function()
    return {
      RPM = { left = flight.rpm[1], right = flight.rpm[2] },
      Temperature = { left = flight.temperature[1], right = flight.temperature[2] },
      fuel_internal = flight.fuel[1], fuel_external = flight.fuel[2],
      FuelConsumption = { left = 0.150, right = 0.150 }, EngineStart = { left = 0, right = 0 },
      HydraulicPressure = { left = 210, right = 210 },
    }
  end,
  LoGetMechInfo = function()
    return {
      gear = { status = 1, value = flight.gear },
      flaps = { status = 1, value = flight.flaps },
      speedbrakes = { status = 1, value = flight.airbrake },
    }
  end,
  LoGetRoute = function()
    return { goto_point = { world_point = { x = standin.ndb.x, y = 0, z = standin.ndb.z } } }
  end,
  LoGetSelfData = function()
    return {
      Name = "Su-27", Heading = signedRadians(flight.heading), Pitch = flight.pitch * kDegree,
      Bank = flight.bank * kDegree, Position = { x = flight.x, y = flight.altitude, z = flight.z },
    }
  end,
  LoGetNavigationInfo = function()
    return { Requirements = { pitch = flight.directorPitch * kDegree, roll = flight.directorBank * kDegree,
                              speed = 0, vertical_speed = 0, altitude = 0 } }
  end,
  -- Some warnings' keys are absent on some aircraft.
  LoGetMCPState = function() return { LeftEngineFailure = false } end,
}
standin.functions = {}

-- The calls a multiplayer server can refuse: every one that reads the own
-- aircraft.
local kUnrestricted = { LoGetModelTime = true, LoIsOwnshipExportAllowed = true }

-- What the game does off the scripted flight, each a function that replaces
-- some of the export functions (in standin.functions, for the next install).
standin.scenes = {
  -- In the menus and as a spectator there is no own aircraft, whatever the
  -- other calls still give.
  menus = function()
    standin.functions.LoGetSelfData = function() return nil end
  end,
  -- A server that forbids exporting the own aircraft: the calls that read
  -- it are unavailable, and fail when called.
  exportForbidden = function()
    standin.functions.LoIsOwnshipExportAllowed = function() return false end
    for name in pairs(export) do
      if not kUnrestricted[name] then
        standin.functions[name] = function() error(name .. " is not available: own-aircraft export is forbidden") end
      end
    end
  end,
  -- Nothing tuned: every angle of the HSI's table 2 pi, the rest 0, so the
  -- needles point at the nose.
  nothingTuned = function()
    standin.functions.LoGetControlPanel_HSI = function()
      return { ADF_raw = kFullTurn, RMI_raw = kFullTurn, Heading_raw = kFullTurn, HeadingPointer = kFullTurn,
               Course = kFullTurn, BearingPointer = kFullTurn, CourseDeviation = 0 }
    end
  end,
}

-- What the script wrote to dcs.log.
standin.logged = {}

-- Sets the game's globals afresh: the export functions (with any
-- replacements), lfs with its current directory at `folder`, log, and no
-- hooks. Forgets what an earlier script left.
function standin.install(folder)
  for name, f in pairs(export) do _G[name] = standin.functions[name] or f end
  lfs = {
    writedir = function() return folder .. "/" end,
    currentdir = function() return folder end,
  }
  package.loaded.lfs = lfs
  standin.logged = {}
  log = {
    ERROR = 2, INFO = 4,
    write = function(_, _, message) standin.logged[#standin.logged + 1] = message end,
  }
  LuaExportStart, LuaExportBeforeNextFrame, LuaExportAfterNextFrame, LuaExportStop = nil, nil, nil, nil
  LuaExportActivityNextEvent = nil
  ZelvarMFIExportLoaded = nil
  now, flight = 0, standin.flight(0)
end

-- Loads the connector as the user's Export.lua line does, its displays
-- replaced by `displays` (a Lua table's text, e.g. '{ "127.0.0.1:5000" }').
function standin.load(scriptPath, displays)
  local file = assert(io.open(scriptPath, "r"))
  local text = file:read("*a")
  file:close()
  local replaced, count = text:gsub('displays = { "127%.0%.0%.1:20083" }', "displays = " .. displays, 1)
  assert(count == 1, "the connector's displays line was not found")
  assert(loadstring(replaced, "@" .. scriptPath))()
end

-- The game's frame loop: LuaExportStart, then `seconds` of frames at 120 Hz
-- of model time (Before, then After), then LuaExportStop. `onFrame(t)`
-- runs after each frame's hooks.
function standin.fly(seconds, onFrame)
  if LuaExportStart then LuaExportStart() end
  local frames = math.floor(seconds * kFramesPerSecond + 0.5)
  for frame = 0, frames - 1 do
    now = frame / kFramesPerSecond
    flight = standin.flight(now)
    if LuaExportBeforeNextFrame then LuaExportBeforeNextFrame() end
    if LuaExportAfterNextFrame then LuaExportAfterNextFrame() end
    if onFrame then onFrame(now) end
  end
  if LuaExportStop then LuaExportStop() end
end

return standin
