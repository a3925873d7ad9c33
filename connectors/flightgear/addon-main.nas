# Zelvar MFI: the values Protocol/zelvar-mfi.xml sends that need more than a
# factor and an offset. Written under /zelvar-mfi/ on every frame.

# Piston engines report revolutions a minute; the display shows percent of
# the maximum. Set /zelvar-mfi/engine-max-rpm for an engine other than the
# Cessna 172's (2700).
var defaultMaxRpm = 2700;

# The same direction as an angle in [0, 360).
var wrap360 = func(angle) {
    var wrapped = math.fmod(angle, 360);
    return wrapped < 0 ? wrapped + 360 : wrapped;
};

var number = func(path, fallback) {
    var value = getprop(path);
    return value == nil ? fallback : value;
};

# The engines behind the left and the right gauge. An aircraft that offers
# alternative engines (the Cessna 172's /engines/active-engine) shows the
# one fitted on both; a single engine shows on both too.
var gaugeEngines = func {
    if (props.globals.getNode("/engines/active-engine") != nil)
        return ["/engines/active-engine", "/engines/active-engine"];
    var right = props.globals.getNode("/engines/engine[1]") != nil ? "/engines/engine[1]" : "/engines/engine[0]";
    return ["/engines/engine[0]", right];
};

# Percent: N2 on a jet, RPM over the maximum on a piston engine.
var rpmPercent = func(engine) {
    var n2 = getprop(engine ~ "/n2");
    if (n2 != nil) return n2;
    var maxRpm = number("/zelvar-mfi/engine-max-rpm", defaultMaxRpm);
    return number(engine ~ "/rpm", 0) / maxRpm * 100;
};

# NAV1's magnetic bearing to the station. A VOR's radials are magnetic by
# the station's own variation, which may differ from the aircraft's by
# degrees: the station's reciprocal radial is the bearing its course bar and
# a panel RMI agree with. Without the station, the true bearing made
# magnetic with the aircraft's variation.
var stationBearing = func(variation) {
    var reciprocalRadial = getprop("/instrumentation/nav[0]/radials/reciprocal-radial-deg");
    if (getprop("/instrumentation/nav[0]/in-range") and reciprocalRadial != nil)
        return reciprocalRadial;
    return number("/instrumentation/nav[0]/heading-deg", 0) - variation;
};

var update = func {
    # The card is turned by the magnetic heading; the needles point at
    # directions on it, counted counter-clockwise as the display wants.
    var heading = number("/orientation/heading-magnetic-deg", 0);
    var variation = number("/environment/magnetic-variation-deg", 0);
    # The ADF gives its bearing from the nose, clockwise.
    var adfFromNose = number("/instrumentation/adf/indicated-bearing-deg", 0);
    setprop("/zelvar-mfi/adf-card-deg", wrap360(360 - (heading + adfFromNose)));
    setprop("/zelvar-mfi/rmi-card-deg", wrap360(360 - stationBearing(variation)));

    var engines = gaugeEngines();
    setprop("/zelvar-mfi/engine-rpm-left-percent", rpmPercent(engines[0]));
    setprop("/zelvar-mfi/engine-rpm-right-percent", rpmPercent(engines[1]));
    setprop("/zelvar-mfi/engine-egt-left-degf", number(engines[0] ~ "/egt-degf", 0));
    setprop("/zelvar-mfi/engine-egt-right-degf", number(engines[1] ~ "/egt-degf", 0));
};

var main = func(addon) {
    update();
    var timer = maketimer(0, update);  # every frame
    timer.start();
};
