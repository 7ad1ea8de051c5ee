#!/usr/bin/env python3
"""Writes the sample catalog of the solution "General Purpose", country "W_W",
below data/GeneralPurpose/Database/: the table list, the family, empty-space,
connector, cable, adapter and component tables, the cables and adapters that
come with components with their quantities, the country's national-language
table and its catalog menu. Run it again after changing the tables below; the
output is committed.

The range is small and invented: two racks, three servers, a storage
enclosure, an Ethernet and a fibre-channel switch, power distribution units, an
uninterruptible power supply, a console switch with its console drawer, three
cards, and the cables and adapters that join them."""

import os
import re
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape, quoteattr

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "GeneralPurpose", "Database")
U = 44.45  # one rack unit in millimetres

# --- helpers -----------------------------------------------------------------

def header(name, template, grammar="../CatalogTable.xsd", comment=""):
    out = ['<?xml version="1.0" encoding="UTF-8"?>']
    if comment:
        out.append("<!-- %s -->" % comment)
    t = ' template="%s"' % template if template else ""
    out.append('<TABLE xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
               'xsi:noNamespaceSchemaLocation="%s" id="%s" name="%s"%s>' % (grammar, name, name, t))
    return out

def field(short, long, type_="varchar", optional=True, extra=""):
    opt = ' optional="true"' if optional else ""
    return '    <FIELD name=%s shortName="%s" type="%s"%s%s/>' % (quoteattr(long), short, type_, opt, extra)

def list_field(short, long, sub, sublong):
    return ('    <FIELD name=%s shortName="%s" type="list" optional="true">\n'
            '      <FIELD name=%s shortName="%s" type="varchar" trim="full"/>\n'
            '    </FIELD>' % (quoteattr(long), short, quoteattr(sublong), sub))

def key(name="pk", field_="gid", primary=True, unique=True):
    p = ' priority="primary"' if primary else ""
    return '    <KEY name="%s" keyField="%s" type="%s"%s/>' % (name, field_, "unique" if unique else "multi", p)

def fkey(field_, table, relation, key_="pk"):
    return '    <FOREIGNKEY keyField="%s" foreignFile="%s" foreignKey="%s" name="%s"/>' % (field_, table, key_, relation)

def value(name, v):
    if isinstance(v, float):
        v = ("%.2f" % v).rstrip("0").rstrip(".")
    return "<%s>%s</%s>" % (name, escape(str(v)), name)

def row(values, lists=None, raw=""):
    parts = [value(k, v) for k, v in values.items() if v is not None and v != ""]
    for lname, (sub, items) in (lists or {}).items():
        if items:
            parts.append("<%s>%s</%s>" % (lname, "".join(value(sub, i) for i in items), lname))
    if raw:
        parts.append(raw)
    return "      <ROW>" + "".join(parts) + "</ROW>"

def write(rel, lines):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")

# Tables are written last, once every table of a name is known: a field is
# declared as wide as its widest value (texts in bytes, numbers as the dumps
# print them) in the common table and in the national-language table of the
# same name alike, whose texts take the place of the common ones. The table
# dumps cut every value to its field's size.
TABLES = []  # (rel, name, ddl lines, rows, lines before the DDL)
NUMBER_WIDTH = {"float": lambda t: len("%.2f" % float(t)), "double": lambda t: len("%.2f" % float(t)),
                "int": lambda t: len(str(int(t))), "long": lambda t: len(str(int(t)))}
EMPTY_NUMBER = {"float": "0", "double": "0", "int": "0", "long": "0"}  # what a missing number dumps as

def table(rel, name, template, ddl, rows, comment, grammar="../CatalogTable.xsd"):
    TABLES.append((rel, name, ddl, rows, header(name, template, grammar, comment)))

def field_sizes(tables):
    """{short name: size} over the fields of `tables` that hold values."""
    sizes = {}
    for _, _, ddl, rows, _ in tables:
        fields = ET.fromstring("<DDL>%s</DDL>" % "".join(ddl)).iter("FIELD")
        types = {f.get("shortName"): f.get("type") for f in fields if f.get("type") != "list"}
        values = [e for r in rows for e in ET.fromstring(r.strip()).iter() if e.tag in types]
        for short, type_ in types.items():
            texts = [e.text for e in values if e.tag == short and e.text] + [EMPTY_NUMBER.get(type_, "")]
            width = max(NUMBER_WIDTH[type_](t) if type_ in NUMBER_WIDTH else len(t.encode("utf-8")) for t in texts)
            if width > 0:
                sizes[short] = max(sizes.get(short, 0), width)
    return sizes

def write_tables():
    for rel, name, ddl, rows, lines in TABLES:
        sizes = field_sizes([t for t in TABLES if t[1] == name])
        sized = [re.sub(r'(<FIELD [^>]*shortName="([^"]+)" type="[^"]+")',
                        lambda m: m.group(1) + (' size="%d"' % sizes[m.group(2)] if m.group(2) in sizes else ""), d)
                 for d in ddl]
        write(rel, lines + ['  <DDL type="base">'] + sized + ["  </DDL>", "  <DATA>"] + rows + ["  </DATA>", "</TABLE>"])

# --- families ----------------------------------------------------------------

# The title of the catalog menu's root: the tree shows it, and the Auto Connect
# offer family is named after it.
MENU_TITLE = "General Purpose"
AUTOCONNECT_OFFER = "POWER_4_AUTOCONNECT_" + MENU_TITLE

# The kinds the placement, cabling and validation rules test, and a few
# descriptive ones.
COMPONENT_FAMILIES = [
    ("RACK", "Rack cabinet"),
    ("SMALL_RACK_25U", "25U rack cabinet"),
    ("COMPARTMENT", "Part of a container's space"),
    ("EIASPACE", "19-inch mounting space counted in EIA units"),
    ("SIDE_COMP", "Vertical mounting pocket at the side of a rack"),
    ("UNIT_COMPONENT", "Component mounted in EIA units"),
    ("MOTHER_BOARD", "Component whose slots hold cards"),
    ("BOARD_CONTAINER", "Component that lists its cards"),
    ("BOARD_ITEM", "Card that sits in a slot"),
    ("BOARD_COMPONENT", "Card counted as part of its host"),
    ("POWER_DEVICE", "Power distribution device"),
    # The power options of Build: the Build Preferences offer each one whose
    # family has a member in the catalog.
    ("LV_RACKPDU", "Rack PDU for 100-120 V ac"),
    ("HV_RACKPDU", "Rack PDU for 200-240 V ac"),
    ("LV_UPS", "UPS for 100-120 V ac"),
    ("HV_UPS", "UPS for 200-240 V ac"),
    # What Auto Connect may add when a device finds no free outlet: the power
    # devices of the menu's voltage folders that belong to the offer family
    # (its name ends with the catalog menu's title), and what kind of PDU each
    # one is.
    (AUTOCONNECT_OFFER, "Power device Auto Connect may add"),
    ("FE_PDU", "Front-end PDU that feeds rack PDUs"),
    ("C13_PDU", "Enterprise PDU with C13 outlets"),
    ("C19_PDU", "Enterprise PDU with C19 outlets"),
    ("AMPS_30", "PDU on a 30 A (16 A at 230 V) feed"),
    ("AMPS_60", "PDU on a 60 A (32 A at 230 V) feed"),
    ("PHASE_3", "PDU on a three-phase feed"),
    ("SERVER", "Rack server"),
    ("STORAGE", "Storage enclosure"),
    ("SWITCH", "Network or fabric switch"),
    ("CONSOLE_SWITCH", "Console switch"),
    ("FLAT_MONITOR", "Console drawer with flat monitor"),
    ("NODE_CHASSIS", "Chassis whose bays take half-width server nodes"),
    ("SERVER_NODE", "Half-width server node for a node chassis"),
    ("SHELF", "Shelf on which stand-alone devices stand"),
    ("STANDALONE", "Device that stands on a shelf"),
    ("ROOF_UNIT", "Unit in the roof compartment of a rack"),
    ("ACCELERATOR", "Accelerator card"),
    ("FULL_HEIGHT_SLOT", "Card slot that takes full-height cards"),
    ("LOW_PROFILE_SLOT", "Card slot that takes low-profile cards only"),
    ("LOW_PROFILE_CARD", "Card low enough for a low-profile slot"),
]

# Space families become names the depth options answer to. A name holding
# "_L" or "_R" makes a position text end in "Side L" or "Side R", so only the
# side pockets carry one.
# The kinds of connectors that the model, the cabling rules and the
# validation test by name. A device connector belongs to the kind of what it
# carries; its physical plug or socket stays its connector type ("matchcnt"
# joins those). Cable ends belong to no kind.
CONNECTOR_FAMILIES = [
    ("POWER", "Power connector"),
    ("POWER_IN", "Power input of a device"),
    ("POWER_OUT", "Power outlet of a distribution device"),
    ("PRIMARY_POWER_CONNECTOR", "Primary power input, paired with a redundant one"),
    ("REDUNDANT_POWER_CONNECTOR", "Redundant power input, the partner of a primary one"),
    ("CONSOLE", "Console connector: video, keyboard and mouse, console switch port"),
    ("NETWORK", "Ethernet port"),
    ("STORAGE", "SCSI storage port"),
    ("FC", "Fibre-channel port"),
    ("RIO", "Remote I/O loop port"),
]

SPACE_FAMILIES = [
    ("EIA_SPACE", "19-inch mounting space in EIA units"),
    ("RACK_BAY", "Column of a rack cabinet that holds one of its compartments"),
    ("POCKET_LEFT", "Vertical mounting pocket at the left side of a rack"),
    ("POCKET_RIGHT", "Vertical mounting pocket at the right side of a rack"),
    ("SERVER_SLOT", "Place of a slot compartment in a server"),
    ("PCI_SLOT", "PCI Express slot"),
    ("NODE_BAY", "Half-width bay of a node chassis, front or rear"),
    ("SHELF_TOP", "Space on a rack shelf"),
    ("ROOF_SPACE", "Space in the roof compartment of a rack"),
]

def families():
    ddl = [field("famk", "Family key", optional=False, extra=' trim="full"'),
           field("desc", "Description"), key(field_="famk")]
    table("family/ComponentFamily.xml", "ComponentFamily", "CTFamily", ddl,
          [row({"famk": k, "desc": d}) for k, d in COMPONENT_FAMILIES],
          "Families of components: each family name becomes a type name of its members.")
    table("family/ConnectorFamily.xml", "ConnectorFamily", "CTFamily", ddl,
          [row({"famk": k, "desc": d}) for k, d in CONNECTOR_FAMILIES],
          "Families of connectors: the kinds a connector's type names carry.")
    table("family/SpaceFamily.xml", "SpaceFamily", "CTFamily", ddl,
          [row({"famk": k, "desc": d}) for k, d in SPACE_FAMILIES],
          "Families of mounting spaces, the type names of the depth options.")

# --- empty spaces --------------------------------------------------------------

def espc(heights):
    """heights: [(hsize, [(wsize, [(dsize, gid, famk, desc, guiloc)])])]"""
    out = "<espc>"
    for h, widths in heights:
        out += '<espch hsize="%s">' % h
        for w, depths in widths:
            out += '<espcw wsize="%s">' % w
            for d, gid, famk, desc, gui in depths:
                out += '<espcd dsize="%s" gid="%s" famk="%s" desc=%s hdguiloc="%d"/>' % (d, gid, famk, quoteattr(desc), gui)
            out += "</espcw>"
        out += "</espch>"
    return out + "</espc>"

def empty_spaces():
    ddl = [field("gid", "Global identifier", optional=False, extra=' trim="full"'),
           field("desc", "Description"),
           field("base", "Mounting base", "int"),
           '    <FIELD name="Space" shortName="espc" type="list" optional="true">\n'
           '      <FIELD name="Height option" shortName="espch" type="list">\n'
           '        <ATTRIBUTE name="Height size" shortName="hsize" type="float"/>\n'
           '        <FIELD name="Width option" shortName="espcw" type="list">\n'
           '          <ATTRIBUTE name="Width size" shortName="wsize" type="float"/>\n'
           '          <FIELD name="Depth option" shortName="espcd" type="varchar">\n'
           '            <ATTRIBUTE name="Depth size" shortName="dsize" type="float"/>\n'
           '            <ATTRIBUTE name="Option identifier" shortName="gid" type="varchar"/>\n'
           '            <ATTRIBUTE name="Space family" shortName="famk" type="varchar"/>\n'
           '            <ATTRIBUTE name="Option description" shortName="desc" type="varchar" default=""/>\n'
           '            <ATTRIBUTE name="GUI location" shortName="hdguiloc" type="long" default="0"/>\n'
           '          </FIELD>\n'
           '        </FIELD>\n'
           '      </FIELD>\n'
           '    </FIELD>',
           key()]
    def eia(units):
        # One height option per rack unit, labelled with its number from the
        # bottom, so a component's position reads "U12-13". Its name is "U"
        # and the number too: the placement rules read unit numbers from it.
        return [(U, [(482.6, [(1000, "U%02d" % u, "EIA_SPACE", str(u), 0)])]) for u in range(1, units + 1)]

    def rack_bays(prefix, eia_height, roof=None):
        # The columns of a cabinet: left pocket, 19-inch space, right pocket;
        # the compartments take them in that order.
        heights = [(round(eia_height, 2), [(58, [(150, prefix + "_BAY_L", "RACK_BAY", "", 1)]),
                                           (482.6, [(1000, prefix + "_BAY_EIA", "RACK_BAY", "", 1)]),
                                           (58, [(150, prefix + "_BAY_R", "RACK_BAY", "", 1)])])]
        if roof:
            height, width = roof
            heights.append((height, [(width, [(1000, prefix + "_BAY_ROOF", "RACK_BAY", "", 1)])]))
        return heights

    def slots(prefix, count, height, depth):
        return [(height, [(20.32, [(depth, "%s_SLOT%d" % (prefix, i), "SERVER_SLOT", "", 1)]) for i in range(1, count + 1)])]

    def node_bays():
        # Two rack units of two half-width columns, each a front and a rear bay.
        heights = []
        for u in range(2):
            widths = []
            for col in range(2):
                bay = u * 2 + col + 1
                widths.append((241.3, [(350, "CH2U_B%dF" % bay, "NODE_BAY", "Bay %d front" % bay, 0),
                                       (350, "CH2U_B%dR" % bay, "NODE_BAY", "Bay %d rear" % bay, 0)]))
            heights.append((U, widths))
        return heights

    rows = [
        row({"gid": "ES_EIA42", "desc": "42U of 19-inch mounting space", "base": 0}, raw=espc(eia(42))),
        row({"gid": "ES_EIA25", "desc": "25U of 19-inch mounting space", "base": 0}, raw=espc(eia(25))),
        row({"gid": "ES_RACK42", "desc": "Compartments of a 42U cabinet", "base": 0}, raw=espc(rack_bays("R42", 42 * U))),
        row({"gid": "ES_RACK42E", "desc": "Compartments of a 42U enterprise cabinet with a roof compartment", "base": 0},
            raw=espc(rack_bays("R42E", 42 * U, roof=(100, 800)))),
        row({"gid": "ES_RACK25", "desc": "Compartment of a 25U cabinet", "base": 0},
            raw=espc([(round(25 * U, 2), [(482.6, [(1000, "R25_BAY_EIA", "RACK_BAY", "", 1)])])])),
        row({"gid": "ES_SIDE_L", "desc": "Left side pocket for a vertical PDU", "base": 0},
            raw=espc([(1800, [(58, [(150, "SIDE_L_SLOT", "POCKET_LEFT", "1", 0)])])])),
        row({"gid": "ES_SIDE_R", "desc": "Right side pocket for a vertical PDU", "base": 0},
            raw=espc([(1800, [(58, [(150, "SIDE_R_SLOT", "POCKET_RIGHT", "1", 0)])])])),
        row({"gid": "ES_ROOF", "desc": "Roof compartment of a cabinet", "base": 0},
            raw=espc([(100, [(800, [(1000, "ROOF_BAY", "ROOF_SPACE", "Roof", 0)])])])),
        row({"gid": "ES_SRV2U_SLOTS", "desc": "Slot compartments of a 2U server", "base": 0},
            raw=espc(slots("S2U", 4, 80, 170))),
        row({"gid": "ES_SRV4U_SLOTS", "desc": "Slot compartments of a 4U server", "base": 0},
            raw=espc(slots("S4U", 8, 115, 320))),
        row({"gid": "ES_PCI_LP", "desc": "Low-profile PCI Express x8 slot", "base": 0},
            raw=espc([(80, [(20.32, [(170, "PCI_LP", "PCI_SLOT", "", 0)])])])),
        row({"gid": "ES_PCI_FH", "desc": "Full-height PCI Express x16 slot", "base": 0},
            raw=espc([(115, [(20.32, [(320, "PCI_FH", "PCI_SLOT", "", 0)])])])),
        row({"gid": "ES_CH2U", "desc": "Four half-width node bays, front and rear", "base": 0}, raw=espc(node_bays())),
        row({"gid": "ES_SHELF", "desc": "Space on a 1U rack shelf", "base": 0},
            raw=espc([(250, [(440, [(560, "SHELF_TOP", "SHELF_TOP", "Shelf", 0)])])])),
    ]
    table("common/EmptySpaces.xml", "EmptySpaces", "CTEmptySpace", ddl, rows,
          "Mounting spaces of containers: heights, then widths, then depths (mm).")

# --- connectors and cables -----------------------------------------------------

# Every connector, of a device or of a cable end, has the type of its own
# plug or socket; "matchcnt" names the type that mates with it. A cable end
# joins a device connector, or another cable's end, whose "matchcnt" is among
# its type names: a cord's C13 socket goes onto a C14 inlet, its C14 plug into
# a C13 outlet or into the C13 socket of an adapter. Types whose plug and
# socket share a name mate with themselves.
CONNECTOR_TYPES = [
    # gid, cnttyp, matchcnt, cntn, shortnm
    ("CT_C14", "C14", "C13", "IEC 60320 C14 inlet or plug (10 A)", "C14"),
    ("CT_C13", "C13", "C14", "IEC 60320 C13 outlet or socket (10 A)", "C13"),
    ("CT_C20", "C20", "C19", "IEC 60320 C20 inlet or plug (16 A)", "C20"),
    ("CT_C19", "C19", "C20", "IEC 60320 C19 outlet or socket (16 A)", "C19"),
    ("CT_IEC309", "IEC309", "IEC309", "IEC 60309 32 A industrial plug", "309"),
    ("CT_L530", "L5-30", "L5-30", "NEMA L5-30 locking plug (30 A, 120 V)", "L530"),
    ("CT_RJ45", "RJ45", "RJ45", "RJ-45 Ethernet port", "ETH"),
    ("CT_LC", "LC", "LC", "LC duplex fibre-channel port", "FC"),
    ("CT_VHDCI", "VHDCI", "VHDCI", "VHDCI Ultra320 SCSI port", "SCSI"),
    ("CT_RIO", "RIO", "RIO", "Remote I/O loop port", "RIO"),
    ("CT_VGA", "VGA", "VGA", "VGA video port", "VGA"),
    ("CT_USB", "USB", "USB", "USB type A port", "USB"),
    ("CT_CONS", "CONSOLE", "CONSOLE", "Console switch RJ-45 port", "KVM"),
]

# The kinds of a device's connector by its type: inlets (C14, C20 and the
# 32 A input) take power, outlets (C13, C19) give it.
DEVICE_KINDS = {
    "CT_C14": ["POWER", "POWER_IN"], "CT_C20": ["POWER", "POWER_IN"], "CT_IEC309": ["POWER", "POWER_IN"],
    "CT_L530": ["POWER", "POWER_IN"],
    "CT_C13": ["POWER", "POWER_OUT"], "CT_C19": ["POWER", "POWER_OUT"],
    "CT_RJ45": ["NETWORK"], "CT_LC": ["FC"], "CT_VHDCI": ["STORAGE"], "CT_RIO": ["RIO"],
    "CT_VGA": ["CONSOLE"], "CT_USB": ["CONSOLE"], "CT_CONS": ["CONSOLE"],
}

connectors = []  # (gid, label, type gid, posw, posh, posd, families, redundant partner gid)

def conn(gid, label, ctype, posw=3, posh=3, posd=5, fam=None, partner=""):
    """A device connector of the kinds of its type (`fam` names others; cable
    ends pass an empty list). `partner` is the "gid" of the redundant input
    that pairs with a primary one."""
    connectors.append((gid, label, ctype, posw, posh, posd, DEVICE_KINDS[ctype] if fam is None else fam, partner))
    return gid

def connector_tables():
    ddl = [field("gid", "Global identifier", optional=False, extra=' trim="full"'),
           field("cnttyp", "Connector type", optional=False),
           field("matchcnt", "Match count"),
           field("cntn", "Connector name"),
           field("shortnm", "Short name"),
           key()]
    table("common/ConnectorTypes.xml", "ConnectorTypes", "CTConnectorType", ddl,
          [row({"gid": g, "cnttyp": t, "matchcnt": m, "cntn": n, "shortnm": s}) for g, t, m, n, s in CONNECTOR_TYPES],
          "Connector types: a connection joins two connectors whose types a cable chain can join.")
    ddl = [field("gid", "Global identifier", optional=False, extra=' trim="full"'),
           field("cntl", "Label"),
           field("posw", "Width position code", "int"),
           field("posh", "Height position code", "int"),
           field("posd", "Depth position code", "int"),
           field("rcntgid", "Redundant partner"),
           list_field("cnttps", "Connector types", "cnttpk", "Connector type key"),
           list_field("fam", "Families", "famk", "Family key"),
           key(),
           fkey("cnttps.cnttpk", "ConnectorTypes", "connectortypes"),
           fkey("fam.famk", "ConnectorFamily", "Family")]
    table("common/Connectors.xml", "Connectors", "CTConnector", ddl,
          [row({"gid": g, "cntl": l, "posw": w, "posh": h, "posd": d, "rcntgid": r},
               {"cnttps": ("cnttpk", [t]), "fam": ("famk", f)})
           for g, l, t, w, h, d, f, r in connectors],
          "Connectors of devices and of cable ends; position codes 2..5 place them at 1/4, 1/2, 3/4, all of a size.")

# --- order data ----------------------------------------------------------------

# What a parts list and the exchange files read of an orderable row: the order
# number (an exchange file's part number without blanks, "-" and ".", upper
# case, as the catalog looks it up; "NOORDER" for parts sold only inside
# another), the category, whether it mounts in a rack, and the extended
# attributes: power supplies included, processors, slots, node order and power
# level, whose values -1, -1, -1, "-1" and "na" say nothing.
ORDER_FIELDS = lambda: [
    field("wwpn", "Order number"),
    field("cmptyp", "Component type"),
    field("mnt", "Mountable in a rack"),
    field("pwrsup", "Power supplies included", "int"),
    field("proc", "Processors", "int"),
    field("sltqty", "Slots", "int"),
    field("ndor", "Node order"),
    field("pwrlvl", "Power level")]
ORDER_KEY = lambda: key("sWWPNKey", "wwpn", primary=False, unique=False)
NO_ORDER = "NOORDER"
NOT_SAYING = {"pwrsup": -1, "proc": -1, "sltqty": -1, "ndor": "-1", "pwrlvl": "na"}

def order_number(pn):
    return re.sub(r"[ .-]", "", pn).upper()

def order_data(wwpn, cmptyp, mnt, **say):
    values = {"wwpn": wwpn, "cmptyp": cmptyp, "mnt": mnt}
    values.update(NOT_SAYING)
    values.update(say)
    return values

PLUG_DDL = lambda: [
    field("gid", "Global identifier", optional=False, extra=' trim="full"'),
    field("nm", "Name"),
    field("desc", "Description"),
    field("cbltyp", "Cable type", "int"),
    field("cblrtyp", "Cable kind", "int"),
    field("cbllen", "Length (m)", "float"),
    field("cblpn", "Cable part number"),
    field("optpn", "Option part number"),
    field("kitpn", "Kit part number"),
    field("mainadpt", "Main adapter"),
    field("autcon", "Auto Connect may choose it"),
    field("active", "Active"),
] + ORDER_FIELDS() + [
    list_field("cfrom", "First-end connectors", "cntk", "Connector key"),
    list_field("cto", "Second-end connectors", "cntk", "Connector key"),
    key(),
    key("bypn", "cblpn", primary=False, unique=False),
    ORDER_KEY(),
    fkey("cfrom.cntk", "Connectors", "connectorfrom"),
    fkey("cto.cntk", "Connectors", "connectorto"),
]

# Cable kinds (cbltyp): 1 power, 2 console, 3 network, 4 SCSI, 5 fibre channel, 6 RIO.
# Lengths are given in millimetres here and written in metres, the unit of
# "cbllen".
CABLES = [
    # gid, name, description, type, length, part number, from types, to types, active
    ("CBL_PWR_C13_2M", "Power cord C13-C14, 2 m", "Power cord, IEC C14 inlet to C13 outlet, 2.0 m", 1, 2000, "TR-PC1302", ["C14"], ["C13"], "true"),
    ("CBL_PWR_C13_4M", "Power cord C13-C14, 4 m", "Power cord, IEC C14 inlet to C13 outlet, 4.0 m", 1, 4000, "TR-PC1304", ["C14"], ["C13"], "true"),
    # Two cords bonded into one, for the two supplies of a device: each pair of
    # ends can serve a connection of its own.
    ("CBL_PWR_TWIN_2M", "Twin power cord C13-C14, 2 m", "Two bonded power cords, 2 x C14 plug to 2 x C13 socket, 2.0 m",
     1, 2000, "TR-PC1322", ["C14", "C14"], ["C13", "C13"], "true"),
    ("CBL_PWR_C19_2M", "Power cord C19-C20, 2 m", "Power cord, IEC C20 inlet to C19 outlet, 2.0 m", 1, 2000, "TR-PC1902", ["C20"], ["C19"], "true"),
    ("CBL_PWR_C19_4M", "Power cord C19-C20, 4 m", "Power cord, IEC C20 inlet to C19 outlet, 4.0 m", 1, 4000, "TR-PC1904", ["C20"], ["C19"], "true"),
    ("CBL_PWR_309_3M", "PDU input cord 32 A, 3 m", "Input cord for rack PDUs, IEC 60309 32 A, 3.0 m", 1, 3000, "TR-PC3093", ["IEC309"], ["IEC309"], "true"),
    ("CBL_ETH_3M", "Cat 6 patch cable, 3 m", "Ethernet patch cable, Cat 6, RJ-45, 3.0 m", 3, 3000, "TR-EC0603", ["RJ45"], ["RJ45"], "true"),
    ("CBL_ETH_10M", "Cat 6 patch cable, 10 m", "Ethernet patch cable, Cat 6, RJ-45, 10.0 m", 3, 10000, "TR-EC0610", ["RJ45"], ["RJ45"], "true"),
    ("CBL_FC_5M", "LC-LC fibre cable, 5 m", "Multimode OM4 fibre cable, LC-LC duplex, 5.0 m", 5, 5000, "TR-FC0405", ["LC"], ["LC"], "true"),
    ("CBL_FC_25M", "LC-LC fibre cable, 25 m", "Multimode OM4 fibre cable, LC-LC duplex, 25.0 m", 5, 25000, "TR-FC0425", ["LC"], ["LC"], "true"),
    ("CBL_SCSI_2M", "Ultra320 SCSI cable, 2 m", "SCSI cable, VHDCI to VHDCI, 2.0 m", 4, 2000, "TR-SC3202", ["VHDCI"], ["VHDCI"], "true"),
    ("CBL_RIO_3M", "RIO loop cable, 3 m", "Remote I/O loop cable, 3.0 m", 6, 3000, "TR-RC0003", ["RIO"], ["RIO"], "true"),
    ("CBL_CONS_3M", "Console cable Cat 5, 3 m", "Console switch cable, Cat 5 RJ-45, 3.0 m", 2, 3000, "TR-KC0503", ["CONSOLE"], ["CONSOLE"], "true"),
    ("CBL_VGA_2M", "VGA video cable, 2 m", "Video cable, VGA to VGA, 2.0 m", 2, 2000, "TR-VC0002", ["VGA"], ["VGA"], "true"),
    ("CBL_USB_2M", "USB cable, 2 m", "USB cable, type A to type A, 2.0 m", 2, 2000, "TR-UC0002", ["USB"], ["USB"], "true"),
    ("CBL_VGA_3M", "VGA video cable, 3 m", "Video cable, VGA to VGA, 3.0 m", 2, 3000, "TR-VC0003", ["VGA"], ["VGA"], "true"),
    ("CBL_USB_3M", "USB cable, 3 m", "USB cable, type A to type A, 3.0 m", 2, 3000, "TR-UC0003", ["USB"], ["USB"], "true"),
    # Withdrawn from sale: kept for old configurations, never chosen.
    ("CBL_ETH_1M", "Cat 5e patch cable, 1 m", "Ethernet patch cable, Cat 5e, RJ-45, 1.0 m (withdrawn)", 3, 1000, "TR-EC0501", ["RJ45"], ["RJ45"], "false"),
]

ADAPTERS = [
    # gid, name, description, type, part number, from types, to types, main
    ("ADP_KVM_USB", "Console adapter VGA/USB", "Console switch adapter: VGA and USB of a server to the switch's RJ-45 port", 2,
     "TR-KA0001", ["CONSOLE"], ["VGA", "USB"], "true"),
    ("ADP_PWR_SPLIT", "Power splitter C14 to 2 x C13", "Y power cord: a C14 plug for one outlet to two C13 sockets, 0.3 m", 1,
     "TR-PY1302", ["C14"], ["C13", "C13"], "false"),
    ("ADP_PWR_C20_C13", "Outlet adapter C19 to C13", "Jumper: a C20 plug for a C19 outlet to a C13 socket, 0.3 m", 1,
     "TR-PJ2013", ["C20"], ["C13"], "false"),
]

# Cables and adapters that come with a component (the association rows of
# CableQuantities and AdapterQuantities name them with their quantity). They
# are items of their own: the chains grown from them are kept per item.
CABLES_INCLUDED = [
    # gid, name, description, type, length, part number, from types, to types, active
    ("INC_PWR_C13_2M", "Power cord C13-C14, 2 m (included)", "Power cord shipped with the device, C14 plug to C13 socket, 2.0 m",
     1, 2000, "TR-PC1302I", ["C14"], ["C13"], "true"),
    ("INC_PWR_C19_2M", "Power cord C19-C20, 2 m (included)", "Power cord shipped with the device, C20 plug to C19 socket, 2.0 m",
     1, 2000, "TR-PC1902I", ["C20"], ["C19"], "true"),
    ("INC_PWR_309_3M", "PDU input cord 32 A, 3 m (included)", "Input cord shipped with rack PDUs, IEC 60309 32 A, 3.0 m",
     1, 3000, "TR-PC3093I", ["IEC309"], ["IEC309"], "true"),
    ("INC_FC_5M", "LC-LC fibre cable, 5 m (included)", "Fibre cable shipped with the device, LC-LC duplex, 5.0 m",
     5, 5000, "TR-FC0405I", ["LC"], ["LC"], "true"),
]

ADAPTERS_INCLUDED = [
    # gid, name, description, type, part number, from types, to types, main
    ("INC_KVM_USB", "Console adapter VGA/USB (included)", "Console switch adapter shipped with the server: VGA and USB to RJ-45", 2,
     "TR-KA0001I", ["CONSOLE"], ["VGA", "USB"], "true"),
]

def type_gid(t):
    return "CT_" + ("CONS" if t == "CONSOLE" else t)

def plug_row(gid, nm, desc, typ, length, pn, frm, to, active, main, labels, orderable=True):
    # The option part number is the one ordered ("TR-PC1302"); the cable's own
    # number leaves out the maker's prefix, so that rule programs can name it
    # ("PN_PC1302": a program's words hold no "-").
    f = [conn("CN_%s_A%d" % (gid, i), labels[0](i), type_gid(t), fam=[]) for i, t in enumerate(frm)]
    t_ = [conn("CN_%s_B%d" % (gid, i), labels[1](i), type_gid(t), fam=[]) for i, t in enumerate(to)]
    values = {"gid": gid, "nm": nm, "desc": desc, "cbltyp": typ, "cblrtyp": 0, "cbllen": length / 1000.0,
              "cblpn": pn.replace("TR-", "", 1), "optpn": pn, "autcon": "true", "active": active, "mainadpt": main}
    values.update(order_data(order_number(pn) if orderable else NO_ORDER, "cable", "false"))
    return row(values, {"cfrom": ("cntk", f), "cto": ("cntk", t_)})

CABLE_ENDS = (lambda i: "End A", lambda i: "End B")
ADAPTER_ENDS = (lambda i: "Input", lambda i: "Output %d" % (i + 1))

def plug_tables():
    table("common/Cables.xml", "Cables", "CTPlugElement", PLUG_DDL(),
          [plug_row(g, n, d, t, l, p, f, to, a, "false", CABLE_ENDS) for g, n, d, t, l, p, f, to, a in CABLES],
          "Cables; cbltyp 1 power, 2 console, 3 network, 4 SCSI, 5 fibre channel, 6 RIO; lengths in metres.")
    table("common/Adapters.xml", "Adapters", "CTPlugElement", PLUG_DDL(),
          [plug_row(g, n, d, t, 300, p, f, to, "true", m, ADAPTER_ENDS) for g, n, d, t, p, f, to, m in ADAPTERS],
          "Adapters: a main adapter splits one connection into the connections of its outputs.")
    table("common/CablesAssociated.xml", "CablesAssociated", "CTPlugElement", PLUG_DDL(),
          [plug_row(g, n, d, t, l, p, f, to, a, "false", CABLE_ENDS, orderable=False)
           for g, n, d, t, l, p, f, to, a in CABLES_INCLUDED],
          "Cables that come with components.")
    table("common/AdaptersAssociated.xml", "AdaptersAssociated", "CTPlugElement", PLUG_DDL(),
          [plug_row(g, n, d, t, 300, p, f, to, "true", m, ADAPTER_ENDS, orderable=False)
           for g, n, d, t, p, f, to, m in ADAPTERS_INCLUDED],
          "Adapters that come with components.")
    assoc_ddl = lambda rel, target: [
        field("gid", "Global identifier", optional=False, extra=' trim="full"'),
        field("qty", "Quantity", "int", optional=False),
        list_field("items", "Items", "itemk", "Item key"),
        key(),
        fkey("items.itemk", target, rel)]
    table("common/CableQuantities.xml", "CableQuantities", "", assoc_ddl("CablesQuantity", "CablesAssociated"), [
        row({"gid": "CA_PWR_C13_2", "qty": 2}, {"items": ("itemk", ["INC_PWR_C13_2M"])}),
        row({"gid": "CA_PWR_C13_1", "qty": 1}, {"items": ("itemk", ["INC_PWR_C13_2M"])}),
        row({"gid": "CA_PWR_C19_2", "qty": 2}, {"items": ("itemk", ["INC_PWR_C19_2M"])}),
        row({"gid": "CA_FC_2", "qty": 2}, {"items": ("itemk", ["INC_FC_5M"])}),
        row({"gid": "CA_PDU_IN", "qty": 1}, {"items": ("itemk", ["INC_PWR_309_3M"])}),
    ], "The cables that come with a component, with their quantity.")
    table("common/AdapterQuantities.xml", "AdapterQuantities", "", assoc_ddl("AdaptersQuantity", "AdaptersAssociated"), [
        row({"gid": "AA_KVM_1", "qty": 1}, {"items": ("itemk", ["INC_KVM_USB"])}),
    ], "The adapters that come with a component, with their quantity.")

# --- components ----------------------------------------------------------------

def component_ddl(container=False, rack=False):
    ddl = [field("gid", "Global identifier", optional=False, extra=' trim="full"'),
           field("pn", "Part number", optional=False, extra=' trim="full"'),
           field("desc", "Description"),
           field("nm", "Name"),
           field("active", "Active"),
           field("iconidx", "Icon", "int"),
           field("iconidxw", "Icon when withdrawn", "int"),
           field("statusext", "External status", "int", extra=' default="1"'),
           field("statusint", "Internal status", "int", extra=' default="1"'),
           field("h", "Height (mm)", "float"),
           field("w", "Width (mm)", "float"),
           field("d", "Depth (mm)", "float"),
           field("wght", "Weight (kg)", "float"),
           field("cgw", "Centre of gravity, width (mm)", "float"),
           field("cgh", "Centre of gravity, height (mm)", "float"),
           field("cgd", "Centre of gravity, depth (mm)", "float"),
           field("fwrext", "Forward extension (mm)", "float"),
           field("frntclr", "Front clearance (mm)", "float"),
           field("rearclr", "Rear clearance (mm)", "float"),
           field("hu", "Height (U)", "int"),
           field("base", "Mounting base", "int"),
           field("ptyp", "Placement type", "int"),
           field("wghtcap", "Weight capacity (kg)", "float"),
           field("rckrtyp", "Rack type", "int"),
           field("locpfx", "Location prefix"),
           field("tooltp", "Tooltip"),
           field("isdrwbl", "Drawn in the workspace"),
           field("hdprnloc", "Location printing (1 leaves the name out of its contents' locations)", "int"),
           field("hdguiloc", "Location in tooltips (1 shows the holder's)", "int"),
           field("hidexplr", "Explorer mode", "int"),
           field("eiadpos", "EIA position (U)", "int"),
           field("eialpos", "Lowest EIA position (U)", "int"),
           field("scmpsize", "Slots a card covers", "int"),
           field("embcmpk", "Embedded component"),
           field("auxcmp", "Auxiliary component (the shelf or kit it needs)"),
           field("bmpnm", "Picture"),
           field("pwr", "Power (W)", "float"),
           field("pwrcap", "Power capacity (W)", "float"),
           field("curcap", "Current capacity (A)", "float"),
           field("volttyp", "Voltage type"),
           field("hivolcur", "Current at 230 V (A)", "float"),
           field("lovolcur", "Current at 115 V (A)", "float"),
           field("n", "Power supplies", "int"),
           field("pwrrdtyp", "Power redundancy type", "int"),
           ] + ORDER_FIELDS() + [
           list_field("fam", "Families", "famk", "Family key"),
           list_field("cnts", "Connectors", "cntk", "Connector key"),
           list_field("espcs", "Mounting spaces", "espck", "Mounting space key"),
           list_field("cmpts", "Compartments", "cmptk", "Compartment key"),
           list_field("cblas", "Associated cables", "cblak", "Association key"),
           list_field("adpas", "Associated adapters", "adpak", "Association key")]
    if container:
        ddl.append(field("optnm", "Option names"))
    if rack:
        # The rack preferences a suite takes from its first rack: sequence mode
        # (0 offers none), unit, distances (negative: not applicable, the value
        # v held as -v - 1), the allowed bay counts (bits 1, 2, 4 for 2, 3, 4
        # bays) and the bays.
        ddl += [field("rsm", "Rack sequence mode", "int"),
                field("mtyp", "Measure unit"),
                field("dstrck", "Distance between racks", "float"),
                field("dstflr", "Distance from cabinet to cable channel", "float"),
                field("maxbays", "Allowed side-wall bays", "int"),
                field("bays", "Side-wall bays", "int"),
                # What the stability check of the validation weighs: the load
                # the rack may carry while it is rolled, and the edges it
                # would tip over (mm from the left, front and floor).
                field("dynwtcap", "Dynamic weight capacity (kg)", "float"),
                field("pivfrnt", "Front tipping edge (mm)", "float"),
                field("pivbck", "Rear tipping edge (mm)", "float"),
                field("pivleft", "Left tipping edge (mm)", "float"),
                field("pivrght", "Right tipping edge (mm)", "float"),
                field("pivv", "Height of the tipping edges (mm)", "float"),
                field("pivstab", "Tipping edge with the rails pulled out (mm)", "float")]
    ddl += [key(), key("bypn", "pn", primary=False, unique=False), ORDER_KEY(),
            fkey("fam.famk", "ComponentFamily", "Family"),
            fkey("cnts.cntk", "Connectors", "Connector"),
            fkey("espcs.espck", "EmptySpaces", "EmptySpaces"),
            fkey("cmpts.cmptk", "Compartments", "Compartment"),
            fkey("cblas.cblak", "CableQuantities", "CablesAssociated"),
            fkey("adpas.adpak", "AdapterQuantities", "AdaptersAssociated")]
    return ddl

ICONS = {"rack": 1, "server": 2, "storage": 3, "switch": 4, "power": 5, "console": 6, "card": 7}
# The category of an orderable row by its icon, unless the row says otherwise.
CATEGORIES = {"rack": "rack", "server": "server", "storage": "storage", "switch": "switch", "power": "power",
              "console": "console", "card": "adapter"}

def component(gid, pn, desc, icon, h, w, d, wght, hu, fam, bmp, pwr=0.0, **kw):
    # A row with a picture is drawn in the workspace unless it says otherwise.
    # Every component is on sale unless it says otherwise.
    values = {"gid": gid, "pn": pn, "desc": desc, "nm": kw.pop("nm", pn), "active": kw.pop("active", "true"),
              "iconidx": ICONS[icon], "iconidxw": ICONS[icon] + 10,
              "h": h, "w": w, "d": d, "wght": wght, "hu": hu, "bmpnm": bmp, "pwr": pwr,
              "isdrwbl": kw.pop("isdrwbl", "true" if bmp else None),
              "cgw": round(w / 2, 2), "cgh": round(h / 2, 2), "cgd": round(d * 0.45, 2)}
    # Orderable under its part number unless it says otherwise; racks and
    # cards do not mount in a rack.
    values.update(order_data(kw.pop("wwpn", order_number(pn)), kw.pop("cmptyp", CATEGORIES[icon]),
                             kw.pop("mnt", "false" if icon in ("rack", "card") else "true"),
                             **{k: kw.pop(k) for k in list(kw) if k in NOT_SAYING}))
    lists = {"fam": ("famk", fam)}
    subs = {"cnts": "cntk", "espcs": "espck", "cmpts": "cmptk", "cblas": "cblak", "adpas": "adpak"}
    for k, sub in subs.items():
        if k in kw:
            lists[k] = (sub, kw.pop(k))
    values.update(kw)
    return row(values, lists)

def server_connectors(gid, psus, inlet="C14", paired=False):
    """Power inlets, Ethernet, video and USB. With `paired` the two supplies
    are a primary input and its redundant partner (power redundancy type 3)."""
    if paired:
        kinds = ["POWER", "POWER_IN"]
        c = [conn("CN_%s_PSU1" % gid, "PSU 1", "CT_" + inlet, 2, 3, 5, kinds + ["PRIMARY_POWER_CONNECTOR"],
                  partner="CN_%s_PSU2" % gid),
             conn("CN_%s_PSU2" % gid, "PSU 2", "CT_" + inlet, 4, 3, 5, kinds + ["REDUNDANT_POWER_CONNECTOR"])]
    else:
        c = [conn("CN_%s_PSU%d" % (gid, i + 1), "PSU %d" % (i + 1), "CT_" + inlet, posw=2 + 2 * i, posh=3, posd=5)
             for i in range(psus)]
    c += [conn("CN_%s_ETH1" % gid, "Ethernet 1", "CT_RJ45", 3, 3, 5), conn("CN_%s_ETH2" % gid, "Ethernet 2", "CT_RJ45", 3, 3, 5),
          conn("CN_%s_VGA" % gid, "Video", "CT_VGA", 4, 3, 5), conn("CN_%s_USB" % gid, "USB", "CT_USB", 4, 3, 5)]
    return c

def component_tables():
    # Compartments are parts of their holder's space (internal status 4: never
    # dragged or offered on their own) and leave their name out of the
    # locations of what they hold.
    def compartment(gid, name, fam, space, h, w, d, wghtcap, icon="rack", **kw):
        values = dict(nm=name, espcs=[space], statusint=4, hdprnloc=1, hidexplr=1, wghtcap=wghtcap,
                      wwpn=NO_ORDER, cmptyp="compartment", mnt="false")
        values.update(kw)
        return component(gid, gid, name, icon, h, w, d, 0.0, 0, ["COMPARTMENT"] + fam, "", **values)
    compartments = [
        compartment("R42_SIDE_L", "Left side pocket", ["SIDE_COMP"], "ES_SIDE_L", 1800.0, 58.0, 150.0, 40.0,
                    ptyp=1, locpfx="P"),
        compartment("R42_EIA", "EIA space", ["EIASPACE"], "ES_EIA42", round(42 * U, 2), 482.6, 1000.0, 1000.0,
                    ptyp=1, locpfx="U"),
        compartment("R42_SIDE_R", "Right side pocket", ["SIDE_COMP"], "ES_SIDE_R", 1800.0, 58.0, 150.0, 40.0,
                    ptyp=1, locpfx="P"),
        compartment("R42E_ROOF", "Roof compartment", [], "ES_ROOF", 100.0, 800.0, 1000.0, 30.0, embcmpk="ROOFFAN"),
        compartment("R25_EIA", "EIA space", ["EIASPACE"], "ES_EIA25", round(25 * U, 2), 482.6, 1000.0, 600.0,
                    ptyp=1, locpfx="U"),
    ]
    # The slots of the servers that take cards: each a board container of its
    # own, named in the location of its card ("Slot 3"), so a card that
    # covers two slots names the second one too.
    # The card rules tell the slots apart by their families.
    for prefix, count, h, d, space, cap, kind in (("S2U", 4, 80.0, 170.0, "ES_PCI_LP", 1.0, "LOW_PROFILE_SLOT"),
                                                  ("S4U", 8, 115.0, 320.0, "ES_PCI_FH", 2.0, "FULL_HEIGHT_SLOT")):
        for i in range(1, count + 1):
            compartments.append(compartment("%s_SLOT%d" % (prefix, i), "Slot %d" % i, ["BOARD_CONTAINER", kind], space,
                                            h, 20.32, d, cap, icon="server", hidexplr=2, hdprnloc=0))
    table("common/Compartments.xml", "Compartments", "CTCompartment", component_ddl(), compartments,
          "Compartments: the EIA space, side pockets and roof of racks, the card slots of servers.")
    racks = [
        component("R42", "TR-R42", "42U rack cabinet, 600 x 1000 mm", "rack", 2000.0, 600.0, 1000.0, 120.0, 42,
                  ["RACK"], "Rack42U.bmp", wghtcap=1000.0, rckrtyp=1, locpfx="R", tooltp="42U rack",
                  frntclr=1000.0, rearclr=800.0, cmpts=["R42_SIDE_L", "R42_EIA", "R42_SIDE_R"], espcs=["ES_RACK42"],
                  optnm="Side panels, casters",
                  rsm=1, mtyp="mm", dstrck=600.0, dstflr=300.0, maxbays=3, bays=2,
                  dynwtcap=700.0, pivfrnt=25.0, pivbck=975.0, pivleft=25.0, pivrght=575.0, pivv=0.0, pivstab=25.0),
        component("R42E", "TR-R42E", "42U enterprise rack cabinet, 800 x 1200 mm, cable channels", "rack",
                  2000.0, 800.0, 1200.0, 150.0, 42, ["RACK"], "Rack42U.bmp", wghtcap=1360.0, rckrtyp=3, locpfx="R",
                  tooltp="42U enterprise rack", frntclr=1000.0, rearclr=800.0,
                  cmpts=["R42_SIDE_L", "R42_EIA", "R42_SIDE_R", "R42E_ROOF"], espcs=["ES_RACK42E"],
                  optnm="Side panels, casters, cable channels",
                  rsm=2, mtyp="mm", dstrck=800.0, dstflr=500.0, maxbays=7, bays=3,
                  dynwtcap=1000.0, pivfrnt=25.0, pivbck=1175.0, pivleft=25.0, pivrght=775.0, pivv=0.0, pivstab=25.0),
        component("R25", "TR-R25", "25U rack cabinet, 600 x 1000 mm", "rack", 1230.0, 600.0, 1000.0, 75.0, 25,
                  ["RACK", "SMALL_RACK_25U"], "Rack25U.bmp", wghtcap=600.0, rckrtyp=2, locpfx="R", tooltp="25U rack",
                  frntclr=1000.0, rearclr=800.0, cmpts=["R25_EIA"], espcs=["ES_RACK25"], optnm="Side panels",
                  rsm=0, mtyp="mm", dstrck=600.0, dstflr=-1.0, maxbays=1, bays=2,
                  dynwtcap=400.0, pivfrnt=25.0, pivbck=975.0, pivleft=25.0, pivrght=575.0, pivv=0.0, pivstab=25.0),
    ]
    table("common/Racks.xml", "Racks", "CTContainer", component_ddl(True, rack=True), racks,
          "Rack cabinets: their compartments hold the mounted components.")
    # The country's table replaces these descriptions with its own texts.
    servers = [
        component("S1U", "TR-S100", "Rack server 1U", "server", 43.2, 482.6, 750.0, 15.5, 1, ["UNIT_COMPONENT", "SERVER"], "Server1U.bmp",
                  350.0, volttyp="hv", hivolcur=1.6, lovolcur=3.2, n=2, pwrrdtyp=1, locpfx="S", fwrext=30.0, wghtcap=2.0,
                  cnts=server_connectors("S1U", 2), cblas=["CA_PWR_C13_2"], adpas=["AA_KVM_1"],
                  pwrsup=2, proc=2),
        component("S2U", "TR-S200", "Rack server 2U", "server", 87.1, 482.6, 770.0, 24.0, 2, ["UNIT_COMPONENT", "SERVER", "MOTHER_BOARD", "BOARD_CONTAINER"], "Server2U.bmp",
                  650.0, volttyp="hv", hivolcur=2.9, lovolcur=5.8, n=2, pwrrdtyp=1, locpfx="S", fwrext=30.0,
                  cnts=server_connectors("S2U", 2) + [conn("CN_S2U_RIO", "RIO", "CT_RIO", 2, 3, 5)],
                  espcs=["ES_SRV2U_SLOTS"], cmpts=["S2U_SLOT%d" % i for i in range(1, 5)], wghtcap=3.0, hdprnloc=1,
                  cblas=["CA_PWR_C13_2"], adpas=["AA_KVM_1"],
                  pwrsup=2, proc=2, sltqty=4),
        component("S4U", "TR-S400", "Rack server 4U", "server", 175.0, 482.6, 800.0, 42.0, 4, ["UNIT_COMPONENT", "SERVER", "MOTHER_BOARD", "BOARD_CONTAINER"], "Server4U.bmp",
                  1100.0, volttyp="hv", hivolcur=4.8, lovolcur=9.6, n=2, pwrrdtyp=3, locpfx="S", fwrext=30.0,
                  cnts=server_connectors("S4U", 2, "C20", paired=True) + [conn("CN_S4U_RIO", "RIO", "CT_RIO", 2, 3, 5)],
                  espcs=["ES_SRV4U_SLOTS"], cmpts=["S4U_SLOT%d" % i for i in range(1, 9)], wghtcap=8.0, hdprnloc=1,
                  cblas=["CA_PWR_C19_2"], adpas=["AA_KVM_1"],
                  pwrsup=2, proc=4, sltqty=8),
        # Withdrawn from sale; it stays in the catalog for existing configurations.
        component("S1UOLD", "TR-S090", "Rack server 1U (withdrawn)", "server", 43.2, 482.6, 700.0, 14.0, 1, ["UNIT_COMPONENT", "SERVER"], "Server1U.bmp",
                  300.0, volttyp="hv", hivolcur=1.4, lovolcur=2.8, n=1, locpfx="S", active="false", wghtcap=2.0,
                  cnts=server_connectors("S1UOLD", 1), cblas=["CA_PWR_C13_1"],
                  pwrsup=1, proc=1),
    ]
    table("common/Servers.xml", "Servers", "CTContainer", component_ddl(True), servers,
          "Rack servers: containers whose slots take adapter cards.")
    storage = [
        component("ST2U", "TR-D224", "Storage enclosure 2U, 24 x 2.5-inch drives", "storage", 87.1, 482.6, 600.0, 28.0, 2,
                  ["UNIT_COMPONENT", "STORAGE"], "StorageEnclosure.bmp", 800.0, volttyp="hv", hivolcur=3.5, lovolcur=7.0,
                  n=2, pwrrdtyp=1, locpfx="D",
                  cnts=[conn("CN_ST2U_PSU1", "PSU 1", "CT_C14", 2, 3, 5), conn("CN_ST2U_PSU2", "PSU 2", "CT_C14", 4, 3, 5),
                        conn("CN_ST2U_FC1", "Host port 1", "CT_LC", 3, 2, 5), conn("CN_ST2U_FC2", "Host port 2", "CT_LC", 3, 4, 5),
                        conn("CN_ST2U_SCSI", "Expansion", "CT_VHDCI", 3, 3, 5), conn("CN_ST2U_ETH", "Management", "CT_RJ45", 4, 3, 5)],
                  cblas=["CA_PWR_C13_2", "CA_FC_2"],
                  pwrsup=2),
    ]
    table("common/Storage.xml", "Storage", "CTComponent", component_ddl(), storage, "Storage enclosures.")
    network = [
        component("SW48", "TR-E48", "Ethernet switch 1U, 48 x 1 GbE and 4 x 10 GbE", "switch", 43.2, 442.0, 420.0, 5.5, 1,
                  ["UNIT_COMPONENT", "SWITCH"], "EthernetSwitch.bmp", 150.0, volttyp="hv", hivolcur=0.7, lovolcur=1.4, n=1,
                  locpfx="N",
                  cnts=[conn("CN_SW48_PSU1", "PSU", "CT_C14", 2, 3, 5)] +
                       [conn("CN_SW48_P%02d" % i, "Port %d" % i, "CT_RJ45", 3, 3, 1) for i in range(1, 9)],
                  cblas=["CA_PWR_C13_1"],
                  pwrsup=1),
        component("FC24", "TR-F24", "Fibre-channel switch 1U, 24 x 32 Gb/s", "switch", 43.2, 430.0, 460.0, 6.8, 1,
                  ["UNIT_COMPONENT", "SWITCH"], "FCSwitch.bmp", 180.0, volttyp="hv", hivolcur=0.8, lovolcur=1.6, n=2,
                  pwrrdtyp=1, locpfx="F",
                  cnts=[conn("CN_FC24_PSU1", "PSU 1", "CT_C14", 2, 3, 5), conn("CN_FC24_PSU2", "PSU 2", "CT_C14", 4, 3, 5)] +
                       [conn("CN_FC24_P%02d" % i, "Port %d" % i, "CT_LC", 3, 3, 1) for i in range(1, 9)],
                  cblas=["CA_PWR_C13_2"],
                  pwrsup=2),
    ]
    table("common/Network.xml", "Network", "CTComponent", component_ddl(), network, "Ethernet and fibre-channel switches.")
    power = [
        component("PDU1U", "TR-P12", "Rack PDU 1U, 230 V 32 A, 12 x C13 and 4 x C19", "power", 43.2, 482.6, 160.0, 4.2, 1,
                  ["UNIT_COMPONENT", "POWER_DEVICE", "HV_RACKPDU", AUTOCONNECT_OFFER], "PDU.bmp", 0.0, pwrcap=7360.0, curcap=32.0, volttyp="hv",
                  locpfx="P",
                  cnts=[conn("CN_PDU1U_IN", "Input", "CT_IEC309", 1, 3, 5)] +
                       [conn("CN_PDU1U_C13_%02d" % i, "Outlet %d" % i, "CT_C13", 3, 3, 5) for i in range(1, 13)] +
                       [conn("CN_PDU1U_C19_%d" % i, "Outlet %d" % (12 + i), "CT_C19", 3, 3, 5) for i in range(1, 5)],
                  cblas=["CA_PDU_IN"],
                  pwrlvl="32A"),
        # For 120 V sites: the input cord with its locking plug is part of the unit.
        component("PDU1UL", "TR-P10L", "Rack PDU 1U, 120 V 24 A, 10 x C13 and 2 x C19", "power", 43.2, 482.6, 160.0, 3.9, 1,
                  ["UNIT_COMPONENT", "POWER_DEVICE", "LV_RACKPDU", AUTOCONNECT_OFFER], "PDU.bmp", 0.0, pwrcap=2880.0, curcap=24.0, volttyp="lv",
                  locpfx="P",
                  cnts=[conn("CN_PDU1UL_IN", "Input", "CT_L530", 1, 3, 5)] +
                       [conn("CN_PDU1UL_C13_%02d" % i, "Outlet %d" % i, "CT_C13", 3, 3, 5) for i in range(1, 11)] +
                       [conn("CN_PDU1UL_C19_%d" % i, "Outlet %d" % (10 + i), "CT_C19", 3, 3, 5) for i in range(1, 3)],
                  pwrlvl="24A"),
        # A zero-U enterprise PDU for the side pockets, on a 16 A feed.
        component("PDUV", "TR-P24V", "Vertical rack PDU, 230 V 16 A, 20 x C13 and 4 x C19", "power", 1730.0, 56.0, 52.0, 6.0, 0,
                  ["POWER_DEVICE", "HV_RACKPDU", AUTOCONNECT_OFFER, "C13_PDU", "AMPS_30"], "PDUVertical.bmp", 0.0, pwrcap=3680.0, curcap=16.0, volttyp="hv", locpfx="P",
                  cnts=[conn("CN_PDUV_IN", "Input", "CT_IEC309", 3, 1, 3)] +
                       [conn("CN_PDUV_C13_%02d" % i, "Outlet %d" % i, "CT_C13", 3, 3, 3) for i in range(1, 21)] +
                       [conn("CN_PDUV_C19_%d" % i, "Outlet %d" % (20 + i), "CT_C19", 3, 4, 3) for i in range(1, 5)],
                  cblas=["CA_PDU_IN"],
                  pwrlvl="16A"),
        component("UPS3K", "TR-U30", "Uninterruptible power supply 2U, 3000 VA / 2700 W", "power", 87.1, 438.0, 620.0, 38.0, 2,
                  ["UNIT_COMPONENT", "POWER_DEVICE", "HV_UPS", AUTOCONNECT_OFFER], "UPS.bmp", 120.0, pwrcap=2700.0, curcap=13.0, volttyp="hv",
                  hivolcur=13.0, lovolcur=0.0, n=1, locpfx="U",
                  cnts=[conn("CN_UPS3K_IN", "Input", "CT_C20", 2, 3, 5)] +
                       [conn("CN_UPS3K_C13_%d" % i, "Outlet %d" % i, "CT_C13", 3, 3, 5) for i in range(1, 7)] +
                       [conn("CN_UPS3K_C19_1", "Outlet 7", "CT_C19", 4, 3, 5)],
                  cblas=["CA_PWR_C19_2"],
                  pwrsup=1, pwrlvl="3000VA"),
    ]
    table("common/Power.xml", "Power", "CTComponent", component_ddl(), power,
          "Power distribution units and an uninterruptible power supply.")
    console = [
        component("KVM16", "TR-K16", "Console switch 1U, 16 ports", "console", 43.2, 440.0, 280.0, 3.5, 1,
                  ["UNIT_COMPONENT", "CONSOLE_SWITCH"], "ConsoleSwitch.bmp", 30.0, volttyp="hv", hivolcur=0.2, lovolcur=0.4,
                  n=1, locpfx="K",
                  cnts=[conn("CN_KVM16_PSU", "Power", "CT_C14", 2, 3, 5), conn("CN_KVM16_LVGA", "Local video", "CT_VGA", 4, 3, 5),
                        conn("CN_KVM16_LUSB", "Local USB", "CT_USB", 4, 3, 5)] +
                       [conn("CN_KVM16_P%02d" % i, "Port %d" % i, "CT_CONS", 3, 3, 5) for i in range(1, 17)],
                  cblas=["CA_PWR_C13_1"]),
        component("LCD1U", "TR-K17", "Console drawer 1U, 17-inch monitor with keyboard", "console", 43.2, 482.6, 650.0, 14.0, 1,
                  ["UNIT_COMPONENT", "FLAT_MONITOR"], "ConsoleDrawer.bmp", 40.0, volttyp="hv", hivolcur=0.3, lovolcur=0.5,
                  n=1, locpfx="K", fwrext=20.0,
                  cnts=[conn("CN_LCD1U_PSU", "Power", "CT_C14", 2, 3, 5), conn("CN_LCD1U_VGA", "Video", "CT_VGA", 4, 3, 5),
                        conn("CN_LCD1U_USB", "Keyboard and mouse", "CT_USB", 4, 3, 5)],
                  cblas=["CA_PWR_C13_1"]),
    ]
    table("common/Console.xml", "Console", "CTComponent", component_ddl(), console, "Console switch and console drawer.")
    # Cards sit inside their server, out of sight of the front view: the slot
    # view shows them, the workspace does not draw them.
    cards = [
        component("NIC2", "TR-A210", "Network card, 2 x 10 GbE RJ-45, PCIe", "card", 68.9, 20.32, 167.65, 0.2, 0,
                  ["BOARD_ITEM", "BOARD_COMPONENT", "LOW_PROFILE_CARD"], "NetworkCard.bmp", 12.0, isdrwbl="false",
                  cnts=[conn("CN_NIC2_P1", "Port 1", "CT_RJ45", 3, 2, 5), conn("CN_NIC2_P2", "Port 2", "CT_RJ45", 3, 4, 5)]),
        component("HBA2", "TR-A232", "Fibre-channel card, 2 x 32 Gb/s LC, PCIe", "card", 68.9, 20.32, 167.65, 0.2, 0,
                  ["BOARD_ITEM", "BOARD_COMPONENT", "LOW_PROFILE_CARD"], "FCCard.bmp", 15.0, isdrwbl="false",
                  cnts=[conn("CN_HBA2_P1", "Port 1", "CT_LC", 3, 2, 5), conn("CN_HBA2_P2", "Port 2", "CT_LC", 3, 4, 5)]),
        component("SCSI1", "TR-A320", "SCSI card, Ultra320, 1 x VHDCI, PCIe", "card", 68.9, 20.32, 167.65, 0.2, 0,
                  ["BOARD_ITEM", "BOARD_COMPONENT", "LOW_PROFILE_CARD"], "SCSICard.bmp", 10.0, isdrwbl="false",
                  cnts=[conn("CN_SCSI1_P1", "Port", "CT_VHDCI", 3, 3, 5)]),
        # Covers the slot next to its own: its location names both.
        component("GPU2", "TR-A400", "Accelerator card, full height, double width, PCIe x16", "card", 111.15, 20.32, 267.0,
                  1.2, 0, ["BOARD_ITEM", "BOARD_COMPONENT", "ACCELERATOR"], "AcceleratorCard.bmp", 300.0, scmpsize=2,
                  isdrwbl="false",
                  # Fed inside the server, never from a distribution unit.
                  cnts=[conn("CN_GPU2_PWR", "Auxiliary power", "CT_C14", 3, 5, 3, fam=["POWER"])]),
    ]
    table("common/Cards.xml", "Cards", "CTComponent", component_ddl(), cards, "Adapter cards for server slots.")
    enclosures = [
        component("CH2U", "TR-C204", "Node chassis 2U, four half-width bays, front and rear", "server", 88.9, 482.6, 760.0,
                  14.0, 2, ["UNIT_COMPONENT", "NODE_CHASSIS"], "NodeChassis.bmp", 20.0, volttyp="hv", hivolcur=0.1,
                  lovolcur=0.2, n=2, pwrrdtyp=1, espcs=["ES_CH2U"], wghtcap=60.0, hdprnloc=1, tooltp="Node chassis",
                  cnts=[conn("CN_CH2U_PSU1", "PSU 1", "CT_C14", 2, 3, 5), conn("CN_CH2U_PSU2", "PSU 2", "CT_C14", 4, 3, 5)],
                  cblas=["CA_PWR_C13_2"],
                  pwrsup=2, sltqty=4),
        component("SHELF1U", "TR-H125", "Rack shelf 1U, cantilever, 25 kg", "rack", U, 482.6, 600.0, 4.5, 1,
                  ["UNIT_COMPONENT", "SHELF"], "Shelf.bmp", espcs=["ES_SHELF"], wghtcap=25.0, hdprnloc=1,
                  cmptyp="shelf", mnt="true"),
    ]
    table("common/Enclosures.xml", "Enclosures", "CTContainer", component_ddl(True), enclosures,
          "Node chassis and shelves: rack-mounted containers of other components.")
    nodes = [
        component("NODE1U", "TR-N100", "Server node 1U, half width, 2 processors", "server", 43.2, 215.9, 340.0, 7.5, 1,
                  ["SERVER_NODE", "SERVER"], "ServerNode1U.bmp", 300.0, volttyp="hv", hivolcur=1.4, lovolcur=2.8, n=1,
                  cnts=[conn("CN_NODE1U_ETH1", "Ethernet 1", "CT_RJ45", 3, 3, 1), conn("CN_NODE1U_ETH2", "Ethernet 2", "CT_RJ45", 3, 3, 1)],
                  proc=2, mnt="false"),
        component("NODE2U", "TR-N200", "Server node 2U, half width, long, 4 x 3.5-inch drives", "server", 87.1, 215.9, 690.0,
                  13.5, 2, ["SERVER_NODE", "SERVER"], "ServerNode2U.bmp", 450.0, volttyp="hv", hivolcur=2.0, lovolcur=4.0, n=1,
                  cnts=[conn("CN_NODE2U_ETH1", "Ethernet 1", "CT_RJ45", 3, 3, 1), conn("CN_NODE2U_ETH2", "Ethernet 2", "CT_RJ45", 3, 3, 1)],
                  proc=2, mnt="false"),
    ]
    table("common/Nodes.xml", "Nodes", "CTComponent", component_ddl(), nodes, "Half-width server nodes for the node chassis.")
    accessories = [
        # Stands on a rack shelf of its own kind when the rules place it.
        component("TAPE1", "TR-T900", "Desktop LTO-9 tape drive, SAS", "storage", 170.0, 220.0, 330.0, 6.2, 0,
                  ["STANDALONE"], "TapeDrive.bmp", 40.0, volttyp="hv", hivolcur=0.3, lovolcur=0.6, n=1, auxcmp="SHELF1U",
                  cnts=[conn("CN_TAPE1_PWR", "Power", "CT_C14", 4, 3, 5), conn("CN_TAPE1_SCSI", "Host", "CT_VHDCI", 3, 3, 5)],
                  cblas=["CA_PWR_C13_1"],
                  cmptyp="storage_drive"),
        # Built into the roof compartment of the enterprise rack.
        component("ROOFFAN", "TR-V400", "Roof fan unit, 4 fans with thermostat", "power", 88.0, 482.0, 400.0, 6.0, 2,
                  ["ROOF_UNIT"], "RoofFan.bmp", 120.0, volttyp="hv", hivolcur=0.6, lovolcur=1.2, n=1,
                  cnts=[conn("CN_ROOFFAN_PWR", "Power", "CT_C14", 3, 3, 5)],
                  wwpn=NO_ORDER, cmptyp="other", mnt="false"),
    ]
    table("common/Accessories.xml", "Accessories", "CTComponent", component_ddl(), accessories,
          "Devices that stand on shelves, and the roof fan unit of a cabinet.")

def national_language():
    ddl = [field("gid", "Global identifier", optional=False, extra=' trim="full"'),
           field("desc", "Description", optional=False), key()]
    rows = [row({"gid": "S1U", "desc": "Rack server 1U, 2 processors, 2 x 1 GbE"}),
            row({"gid": "S2U", "desc": "Rack server 2U, 2 processors, 4 PCIe slots"}),
            row({"gid": "S4U", "desc": "Rack server 4U, 4 processors, 8 PCIe slots"}),
            row({"gid": "S1UOLD", "desc": "Rack server 1U, 1 processor (withdrawn)"})]
    table("W_W/Servers.xml", "Servers", "", ddl, rows,
          "Worldwide texts of the servers, joined to the common table by gid.")

def table_list():
    tables = [
        ("ComponentFamily.xml", "family", "", ""),
        ("SpaceFamily.xml", "family", "", ""),
        ("ConnectorFamily.xml", "family", "", ""),
        ("EmptySpaces.xml", "", "", "gid"),
        ("ConnectorTypes.xml", "", "", "gid"),
        ("Connectors.xml", "", "", "gid"),
        ("Cables.xml", "", "", "gid"),
        ("Adapters.xml", "", "", "gid"),
        ("CablesAssociated.xml", "", "", "gid"),
        ("AdaptersAssociated.xml", "", "", "gid"),
        ("CableQuantities.xml", "", "", ""),
        ("AdapterQuantities.xml", "", "", ""),
        ("Compartments.xml", "", "", "gid"),
        ("Racks.xml", "", "", "gid"),
        ("Servers.xml", "nls", "gid", "gid"),
        ("Storage.xml", "", "", "gid"),
        ("Network.xml", "", "", "gid"),
        ("Power.xml", "", "", "gid"),
        ("Console.xml", "", "", "gid"),
        ("Cards.xml", "", "", "gid"),
        ("Enclosures.xml", "", "", "gid"),
        ("Nodes.xml", "", "", "gid"),
        ("Accessories.xml", "", "", "gid"),
    ]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- The tables of the catalog, loaded in this order (families and the",
             "     space families before the empty spaces that use them). -->",
             '<DATABASE xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="TableList.xsd">']
    for name, typ, link, gi in tables:
        attrs = 'name="%s"' % name
        if typ: attrs += ' type="%s"' % typ
        if link: attrs += ' linkField="%s"' % link
        if gi: attrs += ' globalIndexField="%s"' % gi
        lines.append("  <Table %s/>" % attrs)
    lines.append("</DATABASE>")
    write("TableList.xml", lines)

def menu():
    def keys(file, gids):
        return ['      <ENTRY_ID file="%s">' % file] + ['        <KEY v="%s"/>' % g for g in gids] + ["      </ENTRY_ID>"]
    folders = [
        ("Racks", "Rack cabinets", 1, [("Racks", ["R42", "R42E", "R25"])]),
        ("Servers", "Rack servers", 2, [("Servers", ["S1U", "S2U", "S4U", "S1UOLD"])]),
        ("Storage", "Storage enclosures", 3, [("Storage", ["ST2U"])]),
        ("Networking", "Ethernet and fibre-channel switches", 4, [("Network", ["SW48", "FC24"])]),
        # The Auto Connect dialog finds the power devices it may add by the
        # folders' descriptions "POWER" with "POWER_LV", "POWER_HV" and
        # "POWER_UPS" below it, and whether there are console switches by "CS".
        ("Power", "POWER", 5, [
            ("High voltage (200-240 V)", "POWER_HV", 5, [("Power", ["PDU1U", "PDUV"])]),
            ("Low voltage (100-120 V)", "POWER_LV", 5, [("Power", ["PDU1UL"])]),
            ("Uninterruptible power supplies", "POWER_UPS", 5, [("Power", ["UPS3K"])])]),
        ("Console", "Console switches and drawers", 6, [
            ("Console switches", "CS", 6, [("Console", ["KVM16"])]),
            ("Console", ["LCD1U"])]),
        ("Cards", "Adapter cards", 7, [("Cards", ["NIC2", "HBA2", "SCSI1", "GPU2"])]),
        ("Enclosures", "Node chassis, server nodes and shelves", 2,
         [("Enclosures", ["CH2U", "SHELF1U"]), ("Nodes", ["NODE1U", "NODE2U"])]),
        ("Accessories", "Tape drives and cooling", 3, [("Accessories", ["TAPE1", "ROOFFAN"])]),
    ]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- The catalog menu of the worldwide country: folders name components by",
             "     the primary keys of their tables. Withdrawn components are gathered in",
             "     a folder of their own. -->",
             '<DATABASE xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="../Menu.xsd"',
             '          description="General Purpose catalog" displayText="%s" iconIdx="0" voltage="230">' % MENU_TITLE]
    def folder(display, desc, icon, entries, indent):
        pad = "  " * indent
        lines.append(pad + '<MENU description="%s" displayText="%s" iconIdx="%d" withdrawnDescription="Withdrawn %s" withdrawnIconIdx="%d">'
                     % (desc, display, icon, display[:1].lower() + display[1:], icon + 10))
        # An entry is a table with its keys, or a folder of its own.
        for entry in entries:
            if len(entry) == 2:
                lines.extend(pad + l for l in keys(*entry))
            else:
                folder(*entry, indent + 1)
        lines.append(pad + "</MENU>")
    for display, desc, icon, entries in folders:
        folder(display, desc, icon, entries, 1)
    lines.append("</DATABASE>")
    write("W_W/Menu.xml", lines)

def main():
    families()
    empty_spaces()
    plug_tables()
    component_tables()
    connector_tables()  # last: the other tables declared the connectors they use
    national_language()
    write_tables()
    table_list()
    menu()

if __name__ == "__main__":
    sys.exit(main())
