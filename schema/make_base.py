#!/usr/bin/env python3
"""Writes schema/base.sql, the installer's database before the upgrade steps.

The tables are declared once below; the script adds what follows mechanically
from them (key generators and their fill triggers, the change-log triggers,
the purge triggers of child rows, indexes and grants), so the per-column
change-log triggers never drift from the tables they watch.

Run from anywhere:  python3 schema/make_base.py
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "base.sql")

# --------------------------------------------------------------------------
# Domains
# --------------------------------------------------------------------------

DOMAINS = [
    ("Keys", [
        ("D_KEY_PRIMARY", "BIGINT"),
        ("D_KEY_FOREIGN", "BIGINT"),
    ]),
    ("Texts (lengths in characters)", [
        ("D_STR_001", "VARCHAR(1)"),
        ("D_STR_002", "VARCHAR(2)"),
        ("D_STR_003", "VARCHAR(3)"),
        ("D_STR_004", "VARCHAR(4)"),
        ("D_STR_006", "VARCHAR(6)"),
        ("D_STR_008", "VARCHAR(8)"),
        ("D_STR_010", "VARCHAR(10)"),
        ("D_STR_012", "VARCHAR(12)"),
        ("D_STR_015", "VARCHAR(15)"),
        ("D_STR_018", "VARCHAR(18)"),
        ("D_STR_020", "VARCHAR(20)"),
        ("D_STR_025", "VARCHAR(25)"),
        ("D_STR_030", "VARCHAR(30)"),
        ("D_STR_032", "VARCHAR(32)"),
        ("D_STR_040", "VARCHAR(40)"),
        ("D_STR_050", "VARCHAR(50)"),
        ("D_STR_062", "VARCHAR(62)"),
        ("D_STR_064", "VARCHAR(64)"),
        ("D_STR_070", "VARCHAR(70)"),
        ("D_STR_080", "VARCHAR(80)"),
        ("D_STR_100", "VARCHAR(100)"),
        ("D_STR_128", "VARCHAR(128)"),
        ("D_STR_200", "VARCHAR(200)"),
        ("D_STR_255", "VARCHAR(255)"),
        ("D_STR_1000", "VARCHAR(1000)"),
        ("D_STR_2000", "VARCHAR(2000)"),
        ("D_STR_4000", "VARCHAR(4000)"),
        ("D_AL3_STR_015", "VARCHAR(15)"),
        ("D_AL3_STR_040", "VARCHAR(40)"),
        ("D_AL3_STR_075", "VARCHAR(75)"),
    ]),
    ("Named texts", [
        ("D_NAME_FIRST", "VARCHAR(50)"),
        ("D_NAME_LAST", "VARCHAR(50)"),
        ("D_NAME_FULL", "VARCHAR(101)"),
        ("D_TITLE", "VARCHAR(30)"),
        ("D_EMAIL", "VARCHAR(100)"),
        ("D_EVENTCAPTION", "VARCHAR(255)"),
        ("D_PHONE_W_AC", "VARCHAR(20)"),
        ("D_STATUS", "VARCHAR(1)"),
        ("D_ID_USER", "VARCHAR(10)"),
        ("D_ID_PRODUCER", "VARCHAR(3)"),
        ("D_ACORD_FORM_FIELD_NAME", "VARCHAR(100)"),
        ("D_ACORD_FORM_FIELD_TYPE", "VARCHAR(4)"),
    ]),
    ("Scrambled values: one character U+0000..U+00FF per scrambled byte", [
        ("D_SCRAMBLED_030", "VARCHAR(30)"),
        ("D_SCRAMBLED_040", "VARCHAR(40)"),
        ("D_SCRAMBLED_255", "VARCHAR(255)"),
    ]),
    ("Dates and times", [
        ("D_DATE", "DATE"),
        ("D_TIME", "TIME"),
        ("D_TIMESTAMP", "TIMESTAMP"),
    ]),
    ("Numbers; money is exact", [
        ("D_NUM_SMALLINT", "SMALLINT"),
        ("D_NUM_INTEGER", "INTEGER"),
        ("D_NUM_BIGINT", "BIGINT"),
        ("D_NUM_CURRENCY", "NUMERIC(18,2)"),
        ("D_NUM_RATE", "NUMERIC(9,4)"),
        ("D_NUM_FRACTION", "DECIMAL(4,3) CHECK (VALUE IS NULL OR (VALUE >= 0 AND VALUE <= 1))"),
        ("D_NUM_FLOAT", "DOUBLE PRECISION"),
        # Commission fractions with two places; an upgrade step moves the
        # commission columns to a three-place fraction.
        ("D_NUM_PERCENT", "DECIMAL(3,2) CHECK (VALUE >= 0 AND VALUE <= 1)"),
    ]),
    ("Flags 'Y'/'N'", [
        ("D_BOOL_ALLOW_NULL", "CHAR(1) CHECK (VALUE IS NULL OR VALUE IN ('Y', 'N'))"),
        ("D_BOOL_NOT_NULL_DEFAULT_FALSE", "CHAR(1) DEFAULT 'N' NOT NULL CHECK (VALUE IN ('Y', 'N'))"),
        ("D_BOOL_NOT_NULL_DEFAULT_TRUE", "CHAR(1) DEFAULT 'Y' NOT NULL CHECK (VALUE IN ('Y', 'N'))"),
    ]),
    ("Blobs", [
        ("D_BLOB_TEXT", "BLOB SUB_TYPE TEXT"),
        ("D_BLOB_BINARY", "BLOB SUB_TYPE BINARY"),
    ]),
]

# How a column's value becomes the text of a change-log row.
def domain_kind(dtype):
    t = dtype.upper()
    m = re.match(r"D_(?:STR|AL3_STR|SCRAMBLED)_(\d+)$", t)
    if m:
        return ("str", int(m.group(1)))
    if t in ("D_NAME_FIRST", "D_NAME_LAST", "D_NAME_FULL", "D_TITLE", "D_EMAIL",
             "D_EVENTCAPTION", "D_PHONE_W_AC", "D_STATUS", "D_ID_USER", "D_ID_PRODUCER"):
        return ("str", 255)
    if t.startswith("D_BOOL"):
        return ("str", 1)
    if t == "D_BLOB_TEXT":
        return ("blobtext", 0)
    if t == "D_BLOB_BINARY":
        return ("bin", 0)
    return ("other", 0)


# --------------------------------------------------------------------------
# Tables
# --------------------------------------------------------------------------

class Table:
    def __init__(self, name, cols, key="PK_ID", gen=None, parent=None,
                 parent_col="FK_ID", uniques=(), indexes=(), nogen=False):
        self.name = name
        self.cols = []
        for line in cols.strip().splitlines():
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split(None, 1)
            self.cols.append((parts[0].upper(), parts[1]))
        self.key = key
        self.gen = None if nogen else (gen or "GEN_%s_ID" % name)
        self.parent = parent
        self.parent_col = parent_col
        self.uniques = list(uniques)
        self.indexes = list(indexes)
        names = [c[0] for c in self.cols]
        if len(set(names)) != len(names):
            dup = [n for n in names if names.count(n) > 1]
            raise SystemExit("duplicate column in %s: %s" % (name, dup))
        if key and key not in names:
            raise SystemExit("key %s missing in %s" % (key, name))
        if len(name) > 31 or (self.gen and len(self.gen) > 31):
            raise SystemExit("identifier too long: %s" % name)

    def colnames(self):
        return [c[0] for c in self.cols]

    def logged(self):
        return "USER_FOR_LOGGING" in self.colnames()


GROUPS = []          # (comment, [tables])


def group(comment, *tables):
    GROUPS.append((comment, list(tables)))


# Columns every policy table shares, in table order; STATUS is directly
# followed by POLNUM because the policy copy relies on that order.
def policy_cols(extra, effectivetime=None, datelast=False, business_type="D_STR_003",
                address=False, lenders=False, bldginfo=False):
    lines = [
        "PK_ID D_KEY_PRIMARY NOT NULL",
        "FK_ID D_KEY_FOREIGN NOT NULL",
        "STATUS D_STATUS",
        # One character more than a typed number: hiding puts a prefix in front.
        "POLNUM D_STR_026",
        "INCEPTION D_DATE",
        "EFFECTIVE D_DATE",
        "RENEWAL D_DATE",
        "CANCEL D_DATE",
    ]
    if effectivetime:
        lines.append("EFFECTIVETIME " + effectivetime)
    if datelast:
        lines.append("DATELAST D_DATE")
    lines += [
        "CARRIER D_STR_080",
        "BROKERNAME D_STR_080",
        "POLICYNAME D_STR_050",
        "PRODUCER D_ID_PRODUCER",
        "PRODUCER_SHARE D_ID_PRODUCER",
        "POLPERIOD D_NUM_SMALLINT",
        "PREMIUM D_NUM_CURRENCY",
        "BUSINESS_TYPE " + business_type,
        "POLICYNOTES D_BLOB_TEXT",
        "BUSERDEFINED1 D_BOOL_ALLOW_NULL",
        "BUSERDEFINED2 D_BOOL_ALLOW_NULL",
        "SUSERDEFINED1 D_STR_032",
        "SUSERDEFINED2 D_STR_032",
        "NAIC_CODE D_STR_010",
        "PAYMENT_MODE D_NUM_SMALLINT",
        "PAYMENT_AMT D_NUM_CURRENCY",
        "AUTO_RENEW_DEFEAT D_BOOL_ALLOW_NULL",
    ]
    if address:
        lines += ["ADDRESS1 D_STR_050", "CITY D_STR_030", "STATE D_STR_002", "ZIP D_STR_010"]
    if lenders:
        lines += [
            "LENDER1_ID D_KEY_FOREIGN", "LENDER1_NAME D_STR_050", "LENDER1_LOAN_NUMBER D_STR_064",
            "LENDER2_ID D_KEY_FOREIGN", "LENDER2_NAME D_STR_050", "LENDER2_LOAN_NUMBER D_STR_064",
        ]
    if bldginfo:
        lines.append("FK_BLDGINFO D_KEY_FOREIGN")
    lines.append(extra)
    lines.append("USER_FOR_LOGGING D_STR_030")
    return "\n".join(lines)


def endorsement(name, parent, feddt):
    return Table(name, """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        FRMNO D_STR_010
        FNAME D_STR_050
        FEDDT %s
        DEREF D_STR_002
        BUSINESS_TYPE D_STR_003
        USER_FOR_LOGGING D_STR_030
        PRODUCER_SHARE D_ID_PRODUCER
    """ % feddt, parent=parent)


def holders(name, parent):
    return Table(name, """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        CERTHOLDER D_STR_080
        ADDRESS1 D_STR_050
        ADDRESS2 D_STR_050
        ADDRESS3 D_STR_050
        ADDRESS4 D_STR_050
        PHONE D_STR_018
        FAX D_STR_018
        EMAIL D_STR_080
        INTEREST D_STR_025
        USER_FOR_LOGGING D_STR_030
    """, parent=parent)


def remarks(name, parent):
    return Table(name, """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        TRANSNO D_NUM_BIGINT
        TRANSDATE D_DATE
        EFFDATE D_DATE
        AL3_REMARK D_BLOB_TEXT
        CARRIER D_STR_080
    """, parent=parent)


def fees(name, parent):
    return Table(name, """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        FEE_TYPE D_STR_050
        AMOUNT D_NUM_CURRENCY
        COMMISSION D_NUM_RATE
        PRODUCER D_ID_PRODUCER
        RECURRING D_BOOL_ALLOW_NULL
        POSTED D_BOOL_NOT_NULL_DEFAULT_FALSE
        POST_DATE D_TIMESTAMP
        ENTER_DATE D_TIMESTAMP
        RETAINED D_BOOL_ALLOW_NULL
    """, parent=parent)


HOUSEHOLD_COUNTS = "\n".join(
    "S%s%s D_STR_003" % (line, st)
    for line in ("AUTO", "FIRE", "BOAT", "LIFE", "UMB", "COM", "SURP", "WORK",
                 "HEALTH", "FLOOD", "QUAKE", "FIN")
    for st in ("A", "P", "I"))

group("Accounts and their members: the centre of all work; every account-level "
      "row carries the account's PK_ID in FK_ID",
    Table("HOUSEHOLD", """
        PK_ID D_KEY_PRIMARY NOT NULL
        STATUS D_STATUS
        ENTITYNAME D_STR_080 COLLATE UNICODE
        ENTITYTYPE D_STR_030
        LASTNAME D_NAME_LAST COLLATE UNICODE
        FIRSTNAME D_NAME_FIRST COLLATE UNICODE
        MIDDLENAME D_NAME_FIRST
        TITLE D_TITLE
        SALUTATION D_STR_080
        ADDRESS1 D_STR_050
        ADDRESS2 D_STR_050
        CITY D_STR_030
        STATE D_STR_002
        ZIP D_STR_010
        COUNTY D_STR_030
        AREACODE D_STR_003
        PHONE D_PHONE_W_AC
        OTHERPHONE D_PHONE_W_AC
        HH_EMAIL D_EMAIL
        PRODUCER D_ID_PRODUCER
        SOURCE D_STR_050
        COMPPLAN D_STR_050
        HH_LANGUAGE D_STR_030
        AGENCYID D_STR_030
        PREMATIC D_STR_030
        DATELAST D_DATE
        INACTIVE_DATE D_DATE
        CUSTSINCE D_DATE
        MAILING_LIST D_BOOL_ALLOW_NULL
        NONPROFIT D_BOOL_ALLOW_NULL
        RENTER D_BOOL_ALLOW_NULL
        DATAVERIFIED D_BOOL_ALLOW_NULL
        DATAVERIFIEDDATE D_DATE
        BUSERDEFINED0 D_BOOL_ALLOW_NULL
        BUSERDEFINED1 D_BOOL_ALLOW_NULL
        BUSERDEFINED2 D_BOOL_ALLOW_NULL
        BUSERDEFINED3 D_BOOL_ALLOW_NULL
        BUSERDEFINED4 D_BOOL_ALLOW_NULL
        SUSERDEFINED0 D_STR_050
        SUSERDEFINED1 D_STR_050
        SUSERDEFINED2 D_STR_050
        SUSERDEFINED3 D_STR_050
        SUSERDEFINED4 D_STR_050
        HH_MEMO D_BLOB_TEXT
        %s
        USER_FOR_LOGGING D_STR_030
    """ % HOUSEHOLD_COUNTS,
          # The account list's order (last, first, entity name in the
          # language-aware collation) is this index's: the first account
          # shows without sorting the whole agency.
          indexes=[("IDX_HOUSEHOLD_NAME", "LASTNAME, FIRSTNAME, ENTITYNAME"),
                   ("IDX_HOUSEHOLD_STATUS", "STATUS"),
                   ("IDX_HOUSEHOLD_PHONE", "PHONE")]),
    Table("FAMILYMEMBERS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        LASTNAME D_NAME_LAST
        FIRSTNAME D_NAME_FIRST
        SALUTATION D_STR_080
        DOB D_DATE
        AGE D_NUM_SMALLINT
        GENDER D_STR_001
        RELATIONSHIP D_STR_030
        MARITALSTATUS D_STR_020
        OCCUPATION D_STR_050
        SSN D_SCRAMBLED_030
        DRLICENSE D_SCRAMBLED_030
        DRLICENSESTATE D_STR_002
        DRLICENSESTATUS D_STR_030
        DRLICENSESUSPTO D_DATE
        FIRSTLIC D_DATE
        POINTS D_NUM_SMALLINT
        FILINGREASON D_STR_050
        SR22DATE D_DATE
        CITE1DATE D_DATE
        CITE1TYPE D_STR_030
        CITE2DATE D_DATE
        CITE2TYPE D_STR_030
        ACCD1DATE D_DATE
        ACCD1TYPE D_STR_030
        ACCD2DATE D_DATE
        ACCD2TYPE D_STR_030
        CELLPHONE D_PHONE_W_AC
        WORKPHONE D_PHONE_W_AC
        WORKEXT D_STR_006
        PAGER D_PHONE_W_AC
        FAX D_PHONE_W_AC
        EMAIL D_EMAIL
        CREDITSCORE D_STR_010
        DEAD D_BOOL_ALLOW_NULL
        NOTES D_BLOB_TEXT
        PHOTO D_BLOB_BINARY
        USER_FOR_LOGGING D_STR_030
    """, parent="HOUSEHOLD",
          indexes=[("IDX_FAMILYMEMBERS_NAME", "LASTNAME, FIRSTNAME")]),
)

group("Users of the program, their rights ('Y' grants) and password hash; the "
      "key is the three-character user code",
    Table("PRODUCERS", """
        PK_PRODUCERS D_ID_PRODUCER NOT NULL
        PRODUCERNAME D_STR_062
        STATUS D_STATUS
        PW D_STR_200
        PHONE_CELL D_PHONE_W_AC
        EMAIL D_EMAIL
        LASTUSED D_TIMESTAMP
        SCHEDULERCOLOR D_NUM_BIGINT
        BNEW D_BOOL_ALLOW_NULL
        BDELETE D_BOOL_ALLOW_NULL
        BRATE D_BOOL_ALLOW_NULL
        BBRIDGE D_BOOL_ALLOW_NULL
        BLETTERS D_BOOL_ALLOW_NULL
        BGRAPHS D_BOOL_ALLOW_NULL
        BEDITDEFAULTS D_BOOL_ALLOW_NULL
        BREPORTS_ADMIN D_BOOL_ALLOW_NULL
        BREPORTS_SERVICE D_BOOL_ALLOW_NULL
        BREPORTS_SALES D_BOOL_ALLOW_NULL
        BREPORTS_MANAGEMENT D_BOOL_ALLOW_NULL
        BQUERIES D_BOOL_ALLOW_NULL
        BCAMPAIGNS D_BOOL_ALLOW_NULL
        BDATAMAINT D_BOOL_ALLOW_NULL
        BGLOBALCHANGES D_BOOL_ALLOW_NULL
        BDOWNLOAD D_BOOL_ALLOW_NULL
        BRECEIPTS D_BOOL_ALLOW_NULL
        BDOCMAN D_BOOL_ALLOW_NULL
        BFORMS D_BOOL_ALLOW_NULL
        BCOMMISSIONADMIN D_BOOL_ALLOW_NULL
        BGLOBALADMIN D_BOOL_ALLOW_NULL
        BLOCALADMIN D_BOOL_ALLOW_NULL
        BRENEWALREPT D_BOOL_ALLOW_NULL
        USER_FOR_LOGGING D_STR_030
    """, key="PK_PRODUCERS", nogen=True),
)

group("Tasks of the office, one row per task of an account",
    Table("PENDING", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        ITEM_SATISFIED D_BOOL_ALLOW_NULL
        DATE_ENTERED D_DATE
        ACTION_REQUIRED D_STR_030
        DUE_DATE D_DATE
        DUE_TIME D_TIME
        CLIENT D_STR_062
        PNAME D_STR_062
        USERID D_ID_PRODUCER
        DESCRIPTION D_STR_1000
        ALARM D_BOOL_ALLOW_NULL
        REMINDERGIVEN D_BOOL_ALLOW_NULL
        APPOINTMENT D_BOOL_ALLOW_NULL
        ALARMTIME D_TIMESTAMP
        DURATION D_NUM_INTEGER
        PRIORITY D_NUM_SMALLINT
        LOCATION D_STR_050
        USER_FOR_LOGGING D_STR_030
    """, parent="HOUSEHOLD",
          indexes=[("IDX_PENDING_DUE", "DUE_DATE"), ("IDX_PENDING_PNAME", "PNAME")]),
)

group("Account activity: the activity log, claims, premium finance, stored "
      "e-mails and the audit trail of user actions",
    Table("ACTIVITYLOG", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        FK_MEMBER_ID D_KEY_FOREIGN
        DATESTAMP D_TIMESTAMP
        LOGTYPE D_STR_050
        NOTES D_BLOB_TEXT
        PNAME D_STR_062
        MEMBERNAME D_STR_062
        USER_FOR_LOGGING D_STR_030
    """, parent="HOUSEHOLD", indexes=[("IDX_ACTIVITYLOG_DATESTAMP", "DATESTAMP"),
                                      ("IDX_ACTIVITYLOG_MEMBER", "FK_MEMBER_ID")]),
    Table("CLAIMREC", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        POLTYPE D_STR_030
        POLNUM D_STR_025
        LOSSDATE D_DATE
        LOSSDESCRIPTION D_BLOB_TEXT
        CLAIMNUMBER D_STR_030
        ADJUSTER D_STR_050
        PROB_LOSS_AMT D_NUM_CURRENCY
        CARRIER D_STR_080
        USER_FOR_LOGGING D_STR_030
    """, parent="HOUSEHOLD"),
    Table("PREMFINANCE", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        COMPANY D_STR_080
        ACCOUNTNUM D_STR_030
        TOTPREMIUM D_NUM_CURRENCY
        DOWNPYMT D_NUM_CURRENCY
        PAYAMT D_NUM_CURRENCY
        PAYMODE D_STR_001
        NBRPYMTS D_NUM_SMALLINT
        PAYDAY D_NUM_SMALLINT
    """, parent="HOUSEHOLD"),
    Table("PREMFINANCEPOLICIES", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        POLTYPE D_STR_030
        POLNUM D_STR_025
        PREMIUM D_NUM_CURRENCY
        CARRIER D_STR_080
        POLTYPEDETAIL D_STR_050
        POLPERIOD D_NUM_SMALLINT
    """, parent="PREMFINANCE"),
    Table("EMAIL_FILES", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        MEMBER_LINK D_KEY_FOREIGN
        MAIL_FROM D_STR_255
        MAIL_TO D_STR_2000
        SUBJECT D_STR_255
        DOCUMENT_DATE D_STR_050
        EMAIL_DOCUMENT D_BLOB_BINARY
        SENT_RECD D_BOOL_ALLOW_NULL
        COMMENT D_BLOB_TEXT
        USER_FOR_LOGGING D_STR_030
    """, parent="HOUSEHOLD"),
    Table("DATABASE_EVENT_HISTORY", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN DEFAULT 0 NOT NULL
        USERID D_ID_USER NOT NULL
        EVENT_GROUP D_STR_050 NOT NULL
        EVENT_DESCRIPTION D_STR_255 NOT NULL
        EVENT_TIMESTAMP D_TIMESTAMP
    """, indexes=[("IDX_DB_EVENT_HISTORY_FK", "FK_ID"),
                  ("IDX_DB_EVENT_HISTORY_TIME", "EVENT_TIMESTAMP")]),
)

group("Internal messages, calendar events and the office card file",
    Table("BUCKSLIPS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        TOCOL D_ID_PRODUCER
        FROMCOL D_STR_062
        SUBJECT D_STR_030
        MSGREAD D_BOOL_ALLOW_NULL
        MSGDATE D_TIMESTAMP
        REMARKS D_BLOB_TEXT
        REPLYPHONE D_PHONE_W_AC
        REPLYEXTN D_STR_006
        REPLYFAX D_PHONE_W_AC
        VISITED D_BOOL_ALLOW_NULL
        PHONED D_BOOL_ALLOW_NULL
        PLEASECALL D_BOOL_ALLOW_NULL
        WILLCALL D_BOOL_ALLOW_NULL
        URGENT D_BOOL_ALLOW_NULL
    """, indexes=[("IDX_BUCKSLIPS_TOCOL", "TOCOL, MSGREAD")]),
    Table("SCHEDULER", """
        EVENTID D_KEY_PRIMARY NOT NULL
        EVENTSTART D_TIMESTAMP
        EVENTFINISH D_TIMESTAMP
        EVENTACTUALSTART D_TIMESTAMP
        EVENTACTUALFINISH D_TIMESTAMP
        EVENTCAPTION D_EVENTCAPTION
        EVENTLOCATION D_STR_255
        EVENTMESSAGE D_BLOB_TEXT
        EVENTTYPE D_NUM_INTEGER
        EVENTOPTIONS D_NUM_INTEGER
        EVENTSTATE D_NUM_INTEGER
        EVENTLABELCOLOR D_NUM_INTEGER
        PARENTID D_KEY_FOREIGN
        RECURRENCEINDEX D_NUM_INTEGER
        RECURRENCEINFO D_BLOB_BINARY
        REMINDERDATE D_TIMESTAMP
        REMINDERMINUTESBEFORESTART D_NUM_INTEGER
        RESOURCEID D_ID_PRODUCER
    """, key="EVENTID", indexes=[("IDX_SCHEDULER_START", "EVENTSTART"),
                                 ("IDX_SCHEDULER_RESOURCE", "RESOURCEID")]),
    Table("CARDS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        GROUPCOL D_STR_050
        BUSINESS D_STR_080
        LASTNAME D_NAME_LAST
        FIRSTNAME D_NAME_FIRST
        ADDRESS1 D_STR_080
        ADDRESS2 D_STR_080
        ADDRESS3 D_STR_080
        PHONE1 D_PHONE_W_AC
        EXTENSION1 D_STR_006
        PHONE1LABEL D_STR_020
        PHONE2 D_PHONE_W_AC
        EXTENSION2 D_STR_006
        PHONE2LABEL D_STR_020
        PHONE3 D_PHONE_W_AC
        EXTENSION3 D_STR_006
        PHONE3LABEL D_STR_020
        EMAIL D_EMAIL
        NOTES D_BLOB_TEXT
    """, indexes=[("IDX_CARDS_NAME", "LASTNAME, FIRSTNAME")]),
)

group("Insurance companies, brokers and the other lists the agency keeps",
    Table("CARRIERS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        CARRIER D_STR_080
        ADDRESS1 D_STR_050
        ADDRESS2 D_STR_050
        ADDRESS3 D_STR_050
        MAINPHONE D_STR_018
        MAINFAX D_STR_018
        CARRIERCODE D_STR_020
        NAIC_CODE D_STR_010
        WEBADDRESS D_STR_128
        DEFAULT_COMMISSION_PCT D_NUM_RATE
        USER_FOR_LOGGING D_STR_030
        ORIGIN_ADDRESS D_STR_020
        PARENT_COMPANY D_STR_080
        POLNUMSUFFIXCOUNT D_NUM_SMALLINT CHECK (POLNUMSUFFIXCOUNT IS NULL OR POLNUMSUFFIXCOUNT <= 4)
    """, uniques=[("IDX_CARRIERS_CARRIER", "CARRIER")]),
    Table("CARRIERS_UW", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        UNDERWRITERNAME D_STR_070
        UNDERWRITERPHONE D_STR_018
        UNDERWRITERCELLPHONE D_STR_018
        UNDERWRITERFAX D_STR_018
        UNDERWRITEREMAIL D_STR_080
        NOTES D_STR_255
    """, parent="CARRIERS"),
    Table("MASTER_NAIC_LIST", """
        PK_ID D_KEY_PRIMARY NOT NULL
        NAIC_GROUP_CODE D_STR_010
        CARRIER D_STR_080
        NAIC_CODE D_STR_010
    """, indexes=[("IDX_MASTER_NAIC_LIST_CARRIER", "CARRIER")]),
    Table("BROKERLIST", """
        PK_ID D_KEY_PRIMARY NOT NULL
        COMPANYNAME D_STR_080
        ADDRESS1 D_STR_050
        ADDRESS2 D_STR_050
        ADDRESS3 D_STR_050
        MAINPHONE D_STR_018
        MAINFAX D_STR_018
        WEBADDRESS D_STR_128
        USER_FOR_LOGGING D_STR_030
    """, uniques=[("IDX_BROKERLIST_COMPANYNAME", "COMPANYNAME")]),
    Table("BROKERLIST_CONTACTS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        CONTACTNAME D_STR_070
        CONTACTPHONE D_STR_018
        CONTACTFAX D_STR_018
        CONTACTCELL D_STR_018
        CONTACTEMAIL D_STR_080
        NOTES D_STR_255
    """, gen="GEN_BROKERCONTACT_ID", parent="BROKERLIST"),
    Table("LOOKUPLIENHOLDER", """
        PK_ID D_KEY_PRIMARY NOT NULL
        LIENHOLDER D_STR_080
        ADDRESS1 D_STR_050
        ADDRESS2 D_STR_050
        ADDRESS3 D_STR_050
        ADDRESS4 D_STR_050
        PHONE D_STR_018
        FAX D_STR_018
        EMAIL D_EMAIL
        USER_FOR_LOGGING D_STR_030
    """),
    Table("PREMFINANCECOMPANIES", """
        PK_ID D_KEY_PRIMARY NOT NULL
        COMPANY D_STR_080
        ADDRESS1 D_STR_050
        ADDRESS2 D_STR_050
        ADDRESS3 D_STR_050
        ADDRESS4 D_STR_050
        PHONE D_STR_018
        FAX D_STR_018
    """),
    Table("MANAGEMENTCO", """
        PK_ID D_KEY_PRIMARY NOT NULL
        MANCONAME D_STR_080
        ADDRESS1 D_STR_050
        ADDRESS2 D_STR_050
        ADDRESS3 D_STR_050
        ADDRESS4 D_STR_050
        PHONE D_STR_018
        FAX D_STR_018
    """),
    Table("ZIPS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        ZIP D_STR_010
        CITY D_STR_030
        STATE D_STR_002
    """, indexes=[("IDX_ZIPS_ZIP", "ZIP")]),
    Table("CERTHOLDERS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        CERTHOLDER D_STR_080
        ADDRESS1 D_STR_050
        ADDRESS2 D_STR_050
        ADDRESS3 D_STR_050
        ADDRESS4 D_STR_050
        PHONE D_STR_018
        FAX D_STR_018
        EMAIL D_STR_080
        USER_FOR_LOGGING D_STR_030
    """, uniques=[("IDX_CERTHOLDERS_NAME", "COMPUTED BY (UPPER(CERTHOLDER))")]),
    # Auto makes and models; rows get an account key from the shared
    # new-row rule although they belong to no account.
    Table("MODELS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN
        MAKE D_STR_030
        MODEL D_STR_030
    """, indexes=[("IDX_MODELS_MAKE", "MAKE, MODEL")]),
    # Named coverage profiles for new vehicles.
    Table("AUTODEFAULTS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        NAME D_STR_050
        BI D_STR_015
        PD D_STR_015
        UM D_STR_015
        UIM D_STR_015
        UMPD D_STR_015
        COMP D_STR_015
        COLL D_STR_015
        MED D_STR_015
        PIP D_STR_015
        TOW D_STR_015
        RENT D_STR_015
    """),
    Table("ENDORSEMENTLIST", """
        PK_ID D_KEY_PRIMARY NOT NULL
        POLICYTYPE D_STR_010
        FRMNO D_STR_010
        FNAME D_STR_050
        FEDDT D_STR_010
        DEREF D_STR_002
    """),
    Table("POLICYDAT", """
        PK_ID D_KEY_PRIMARY NOT NULL
        CARRIERNAME D_STR_080
        RISKCLASS D_STR_030
        POLNAME D_STR_050
        SEPSTRUCT D_STR_020
        PERSPROP D_STR_020
        LOSSUSE D_STR_020
        CASH D_STR_020
        COMPUTER D_STR_020
        GUNS D_STR_020
        JEWLFUR D_STR_020
        SECURITIES D_STR_020
        SILVER D_STR_020
        NEWTIER1PCT D_NUM_PERCENT
        NEWTIER2PCT D_NUM_PERCENT
        NEWTIER3PCT D_NUM_PERCENT
        NEWTIER4PCT D_NUM_PERCENT
        NEWTIER5PCT D_NUM_PERCENT
        RENTIER1PCT D_NUM_PERCENT
        RENTIER2PCT D_NUM_PERCENT
        RENTIER3PCT D_NUM_PERCENT
        RENTIER4PCT D_NUM_PERCENT
        RENTIER5PCT D_NUM_PERCENT
        NEWTIER2THRESH D_NUM_CURRENCY
        NEWTIER3THRESH D_NUM_CURRENCY
        NEWTIER4THRESH D_NUM_CURRENCY
        NEWTIER5THRESH D_NUM_CURRENCY
        RENTIER2THRESH D_NUM_CURRENCY
        RENTIER3THRESH D_NUM_CURRENCY
        RENTIER4THRESH D_NUM_CURRENCY
        RENTIER5THRESH D_NUM_CURRENCY
    """, indexes=[("IDX_POLICYDAT_CARRIER", "CARRIERNAME, RISKCLASS"),
                  ("IDX_POLICYDAT_POLNAME", "CARRIERNAME, POLNAME")]),
)

group("Agency-wide settings: drop-down vocabularies, the scrambled agency "
      "profile and the captions of the user-defined fields",
    Table("Z_LISTS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        TOPIC_NAME D_STR_030
        ITEM_VALUE D_STR_100
    """, indexes=[("IDX_Z_LISTS_TOPIC", "TOPIC_NAME")]),
    Table("CONFIG", """
        PK_ID D_KEY_PRIMARY NOT NULL
        ITEM_NAME D_STR_010 NOT NULL
        ITEM_VALUE D_SCRAMBLED_255
    """, uniques=[("IDX_CONFIG_ITEM_NAME", "ITEM_NAME")]),
    Table("USERDEFINEDCAPTIONS", """
        FIELDNAME D_STR_010 NOT NULL
        CAPTION D_STR_030
    """, key="FIELDNAME", nogen=True),
    Table("USERDEFINEDPOLICYCAPTIONS", """
        POLTYPE D_STR_020 NOT NULL
        CHECK1 D_STR_030
        CHECK2 D_STR_030
        TEXT1 D_STR_030
        TEXT2 D_STR_030
    """, key="POLTYPE", nogen=True),
    Table("MAINTENANCERECORD", """
        PK_ID D_KEY_PRIMARY NOT NULL
        MAINTENANCETYPE D_STR_050 NOT NULL
        LASTPERFORMED D_DATE
    """, indexes=[("IDX_MAINTENANCERECORD_TYPE", "MAINTENANCETYPE")]),
)

group("Documents and saved insurance forms of the companion programs",
    Table("ZQXIMG", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        FMKEY D_KEY_FOREIGN
        IMAGENAME D_STR_100
    """, indexes=[("IDX_ZQXIMG_FK", "FK_ID")]),
    Table("ACORD_FORMS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        ZQX_CLIENT_POLICY_NUMBER D_STR_025
    """, parent="HOUSEHOLD", parent_col="ZQX_CLIENT_ID",
          indexes=[("IDX_ACORD_FORMS_POLNUM", "ZQX_CLIENT_POLICY_NUMBER")]),
    Table("ACORD_DATA", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        D_ACORD_FORM_FIELD_NAME D_STR_080
        STR_VALUE D_STR_2000
    """, parent="ACORD_FORMS",
          indexes=[("IDX_ACORD_DATA_FIELD", "FK_ID, D_ACORD_FORM_FIELD_NAME")]),
)

# The twelve lines of business and the inland-marine table.
P = "HOUSEHOLD"
group("Policies: one table per line of business, with their child rows "
      "(vehicles, endorsements, certificate holders, fees, carrier remarks)",
    Table("DETA", policy_cols("", effectivetime="D_TIME", datelast=True),
          parent=P, uniques=[("IDX_DETA_POLNUM", "POLNUM")]),
    Table("DETA_AUTOS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        STATUS D_STATUS
        SPECVEH D_STR_050
        CARYEAR D_NUM_SMALLINT
        VEHMAKE D_STR_030
        VEHMODEL D_STR_030
        VIN D_STR_025
        DRIVERID D_KEY_FOREIGN
        EFFECTIVE D_DATE
        INCEPTION D_DATE
        CANCEL D_DATE
        PREMIUM D_NUM_CURRENCY
        BI D_STR_020
        PD D_STR_020
        UM D_STR_020
        UIM D_STR_020
        UMPD D_STR_020
        COMP D_STR_020
        COLL D_STR_020
        ADDRESS1 D_STR_050
        CITY D_STR_030
        STATE D_STR_002
        ZIP D_STR_010
        LENDER1_ID D_KEY_FOREIGN
        LENDER1_NAME D_STR_050
        LENDER1_LOAN_NUMBER D_STR_064
        USER_FOR_LOGGING D_STR_030
    """, parent="DETA", indexes=[("IDX_DETA_AUTOS_VIN", "VIN")]),
    endorsement("DETA_ENDORSEMENTS", "DETA", "D_STR_008"),
    holders("DETA_HOLDERS", "DETA"),
    fees("DETA_FEES", "DETA"),
    remarks("DETA_AL3_REMARKS", "DETA"),

    Table("DETB", policy_cols("""
        BOATTYPE D_STR_030
        HULL_YEAR D_NUM_SMALLINT
        HULL_LENGTH D_STR_010
        HULL_MAKE D_STR_030
        TOTAL_VALUE D_NUM_CURRENCY
        LIABILITY D_STR_020""", effectivetime="D_TIME", datelast=True, address=True, lenders=True),
          parent=P, uniques=[("IDX_DETB_POLNUM", "POLNUM")]),
    endorsement("DETB_ENDORSEMENTS", "DETB", "D_STR_008"),
    holders("DETB_HOLDERS", "DETB"),
    fees("DETB_FEES", "DETB"),
    remarks("DETB_AL3_REMARKS", "DETB"),

    Table("DETC", policy_cols("""
        POLTYPENAME D_STR_050
        DBA D_STR_080
        BUILDING D_NUM_CURRENCY
        CONT_AMT D_NUM_CURRENCY
        GENLIAB D_BOOL_ALLOW_NULL
        GL_EA_OCC D_STR_020
        GL_AGG D_STR_020
        GL_PROD_COMP_OPS D_STR_020
        GL_CSL D_BOOL_ALLOW_NULL
        GL_CSL_OCC D_STR_020
        GL_CSL_ANN_AGR_PROD D_STR_020
        CAUTO_BI D_STR_020
        CAUTO_PD D_STR_020""", datelast=True, address=True, lenders=True),
          parent=P, uniques=[("IDX_DETC_POLNUM", "POLNUM")], indexes=[("IDX_DETC_DBA", "DBA")]),
    endorsement("DETC_ENDORSEMENTS", "DETC", "D_STR_010"),
    holders("DETC_HOLDERS", "DETC"),
    fees("DETC_FEES", "DETC"),
    remarks("DETC_AL3_REMARKS", "DETC"),
    Table("DETC_LOCS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        USER_FOR_LOGGING D_STR_030
    """, parent="DETC"),
    Table("DETC_VEH", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        VIN D_STR_025
        USER_FOR_LOGGING D_STR_030
    """, parent="DETC", indexes=[("IDX_DETC_VEH_VIN", "VIN")]),
    Table("DETC_EQUIP", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        USER_FOR_LOGGING D_STR_030
    """, parent="DETC"),
    Table("DETC_CNDOWNR", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        USER_FOR_LOGGING D_STR_030
    """, parent="DETC"),
    Table("DETC_DRIVERS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        USER_FOR_LOGGING D_STR_030
    """, parent="DETC"),

    Table("DETEQ", policy_cols("""
        POLTYPE D_STR_030
        DEDUCTIBLE D_STR_020""", effectivetime="D_TIME", business_type="D_STR_001",
                                     address=True, lenders=True, bldginfo=True),
          parent=P, uniques=[("IDX_DETEQ_POLNUM", "POLNUM")]),
    fees("DETEQ_FEES", "DETEQ"),
    holders("DETEQ_HOLDERS", "DETEQ"),

    Table("DETF", policy_cols("""
        POLTYPE D_STR_030
        DWELLAMT D_NUM_CURRENCY
        PERSPROP D_NUM_CURRENCY
        SEPSTRUC D_NUM_CURRENCY
        LIABILITY D_STR_020""", effectivetime="D_TIME", datelast=True, address=True,
                                    lenders=True, bldginfo=True),
          parent=P, uniques=[("IDX_DETF_POLNUM", "POLNUM")]),
    endorsement("DETF_ENDORSEMENTS", "DETF", "D_STR_008"),
    holders("DETF_HOLDERS", "DETF"),
    fees("DETF_FEES", "DETF"),
    remarks("DETF_AL3_REMARKS", "DETF"),
    Table("DETF_PERSPROP", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        USER_FOR_LOGGING D_STR_030
    """, parent="DETF"),

    Table("DETFLD", policy_cols("""
        BLDGCOVG D_NUM_CURRENCY
        CONTCOVG D_NUM_CURRENCY""", address=True, lenders=True, bldginfo=True),
          parent=P, uniques=[("IDX_DETFLD_POLNUM", "POLNUM")]),
    fees("DETFLD_FEES", "DETFLD"),

    Table("DETFLTR", policy_cols("""
        DEDUCTIBLE D_STR_020""", lenders=True),
          parent=P, uniques=[("IDX_DETFLTR_POLNUM", "POLNUM")]),

    Table("DETHLTH", policy_cols("""
        POLTYPE D_STR_050
        INSDNAME D_STR_062
        GROUPNAME D_STR_050
        APTCREMAINDER D_NUM_CURRENCY""", effectivetime="D_TIMESTAMP"),
          parent=P, uniques=[("IDX_DETHLTH_POLNUM", "POLNUM")]),
    fees("DETHLTH_FEES", "DETHLTH"),

    Table("DETL", policy_cols("""
        POLICYTYPE D_STR_050
        FIRSTNAME D_NAME_FIRST
        LASTNAME D_NAME_LAST
        LINK_TO_PERSON D_KEY_FOREIGN
        AMTOFINS D_NUM_CURRENCY""", datelast=True),
          parent=P, uniques=[("IDX_DETL_POLNUM", "POLNUM")]),
    fees("DETL_FEES", "DETL"),

    Table("DETS", policy_cols("""
        POLICYTYPE D_STR_050
        COVERAGE_1 D_STR_050
        COVERAGE_1_AMOUNT D_NUM_CURRENCY
        COVERAGE_2 D_STR_050
        COVERAGE_2_AMOUNT D_NUM_CURRENCY""", effectivetime="D_TIMESTAMP", address=True, lenders=True),
          parent=P, uniques=[("IDX_DETS_POLNUM", "POLNUM")]),
    fees("DETS_FEES", "DETS"),

    Table("DETU", policy_cols("""
        POLTYPE D_STR_030
        LIABILITY D_STR_020""", datelast=True),
          parent=P, uniques=[("IDX_DETU_POLNUM", "POLNUM")]),
    holders("DETU_HOLDERS", "DETU"),
    fees("DETU_FEES", "DETU"),
    remarks("DETU_AL3_REMARKS", "DETU"),

    Table("DETW", policy_cols("""
        DBA D_STR_080""", datelast=True, address=True),
          parent=P, uniques=[("IDX_DETW_POLNUM", "POLNUM")]),
    Table("DETW_CLS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        USER_FOR_LOGGING D_STR_030
    """, parent="DETW"),
    Table("DETW_LOCS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        USER_FOR_LOGGING D_STR_030
    """, parent="DETW"),
    endorsement("DETW_ENDORSEMENTS", "DETW", "D_STR_010"),
    holders("DETW_HOLDERS", "DETW"),
    fees("DETW_FEES", "DETW"),
    remarks("DETW_AL3_REMARKS", "DETW"),

    Table("DETINVEST", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        STATUS D_STATUS
        CONTRACT_NUM D_STR_026
        DATE_OPEN D_DATE
        DATE_CLOSED D_DATE
        PRODUCTTYPE D_STR_050
        PRODUCTPROVIDER D_STR_080
        RISKTOLERANCE D_STR_020
        FUNDVALUE D_NUM_CURRENCY
        TAXBRACKET D_NUM_RATE
        PRODUCER D_ID_PRODUCER
        PRODUCER_SHARE D_ID_PRODUCER
        POLICYNOTES D_BLOB_TEXT
        BUSERDEFINED1 D_BOOL_ALLOW_NULL
        BUSERDEFINED2 D_BOOL_ALLOW_NULL
        SUSERDEFINED1 D_STR_032
        SUSERDEFINED2 D_STR_032
        NAIC_CODE D_STR_010
        PAYMENT_MODE D_NUM_SMALLINT
        PAYMENT_AMT D_NUM_CURRENCY
        AUTO_RENEW_DEFEAT D_BOOL_ALLOW_NULL
        USER_FOR_LOGGING D_STR_030
    """, parent=P, uniques=[("IDX_DETINVEST_CONTRACT_NUM", "CONTRACT_NUM")]),
    fees("DETINVEST_FEES", "DETINVEST"),

    # BLDG_TYPE keeps its older, shorter domain: an upgrade step widens it.
    Table("BLDGINFO", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        FK_FIRE_ID D_KEY_FOREIGN
        FK_FLOOD_ID D_KEY_FOREIGN
        FK_EARTHQUAKE_ID D_KEY_FOREIGN
        ADDRESS1 D_STR_050
        YEAR_BUILT D_NUM_INTEGER
        TOTAL_AREA D_NUM_INTEGER
        GRD_FLOOR_AREA D_NUM_INTEGER
        BASEMENT_PERCENT D_NUM_FRACTION
        UNFIN_AREA D_NUM_INTEGER
        FULL_BATHS D_NUM_SMALLINT
        HALF_BATHS D_NUM_SMALLINT
        BREEZEWAY_OPEN D_NUM_SMALLINT
        BREEZEWAY_INCLOSED D_NUM_SMALLINT
        MILES_TO_FIRE_STATION D_NUM_SMALLINT
        DISTANCE_TO_HYDRANT D_NUM_SMALLINT
        PORCHES_OPEN D_NUM_SMALLINT
        PORCHES_INCLOSED D_NUM_SMALLINT
        DECKS D_NUM_SMALLINT
        FIREPLACES D_NUM_SMALLINT
        ROOF_MATERIAL D_STR_040
        BLDG_TYPE D_STR_010
        GARAGE D_STR_015
        STORIES D_NUM_SMALLINT
        NOTES D_STR_255
        WOOD_SIDING_PCT D_NUM_FRACTION
        WOOD_SHAKE_PCT D_NUM_FRACTION
        STONE_VENEER_PCT D_NUM_FRACTION
        SOLID_STONE_PCT D_NUM_FRACTION
        BRICK_VENEER_PCT D_NUM_FRACTION
        SOLID_BRICK_PCT D_NUM_FRACTION
        ADOBE_PCT D_NUM_FRACTION
        STUCCO_ON_FRAME_PCT D_NUM_FRACTION
        STUCCO_ON_MASONRY_PCT D_NUM_FRACTION
        ASBESTOS_SHINGLE_PCT D_NUM_FRACTION
        PAINT_ON_MASONRY_PCT D_NUM_FRACTION
        ALUM_VINYL_SIDING_PCT D_NUM_FRACTION
        INTERIOR_WALL_PAINT_PCT D_NUM_FRACTION
        INTERIOR_WALL_PAPER_PCT D_NUM_FRACTION
        INTERIOR_WALL_PANEL_PCT D_NUM_FRACTION
        INTERIOR_WALL_TILE_PCT D_NUM_FRACTION
        FLOOR_CARPET_PCT D_NUM_FRACTION
        FLOOR_TILE_PCT D_NUM_FRACTION
        FLOOR_WOOD_PCT D_NUM_FRACTION
        FLOOR_SLATE_PCT D_NUM_FRACTION
        DRYWALL D_BOOL_ALLOW_NULL
        PLASTER D_BOOL_ALLOW_NULL
        CENTRAL_AIR D_BOOL_ALLOW_NULL
        ADDITIONAL_FURNACE D_BOOL_ALLOW_NULL
        WOOD_STOVE_PRIMARY D_BOOL_ALLOW_NULL
        GREENHOUSE D_BOOL_ALLOW_NULL
        STAINED_GLASS D_BOOL_ALLOW_NULL
        ORNAMENTAL_STAIRS D_BOOL_ALLOW_NULL
        LAUNDRY_TUB D_BOOL_ALLOW_NULL
        WOOD_STOVE D_BOOL_ALLOW_NULL
        INTERCOM D_BOOL_ALLOW_NULL
        SAUNA D_BOOL_ALLOW_NULL
        BURGLAR_ALARM D_BOOL_ALLOW_NULL
        INDOOR_BBQ D_BOOL_ALLOW_NULL
        SOLAR_PANELS D_BOOL_ALLOW_NULL
        TRASH_COMPACTOR D_BOOL_ALLOW_NULL
        CENTRAL_VACUUM D_BOOL_ALLOW_NULL
        SCREENED_POOL D_BOOL_ALLOW_NULL
        FIRE_SPRINKLERS D_BOOL_ALLOW_NULL
        SPIRAL_STAIRS D_BOOL_ALLOW_NULL
        ELECTROSTATIC_FILTER D_BOOL_ALLOW_NULL
        SHOW_SEPARATE_FROM_TUB D_BOOL_ALLOW_NULL
        UNREPAIRED_PRIOR_DAMAGE D_BOOL_ALLOW_NULL
        BOLTED_TO_FOUNDATION D_BOOL_ALLOW_NULL
        CRIPPLE_WALLS_BRACED D_BOOL_ALLOW_NULL
        WATERHEATER_SECURED D_BOOL_ALLOW_NULL
        NUMBER_OF_CHIMNEYS D_NUM_SMALLINT
        SKYLIGHTS D_NUM_SMALLINT
        GARAGE_OPENERS D_NUM_SMALLINT
        EXTERIOR_SHUTTERS D_NUM_SMALLINT
        INTERIOR_SHUTTERS D_NUM_SMALLINT
        WET_BAR D_NUM_SMALLINT
        HOT_TUB D_NUM_SMALLINT
        USER_FOR_LOGGING D_STR_030
    """, parent=P,
          indexes=[("IDX_BLDGINFO_FIRE", "FK_FIRE_ID")]),
)

group("Marketing campaigns: letters sent to a chosen list of accounts",
    Table("CAMPAIGNS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        CAMPAIGNNAME D_STR_080
        CAMPAIGNDESCRIPTION D_STR_2000
        CAMPAIGNRESULTS D_STR_2000
        CAMPAIGNCREATED D_TIMESTAMP
    """),
    Table("CAMPAIGNLETTERS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        MAILING_DATE D_DATE
        LETTER_TEXT D_BLOB_TEXT
        LETTER_DONE D_BOOL_ALLOW_NULL
    """, parent="CAMPAIGNS"),
    Table("CAMPAIGNTARGETS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        FK_ID_FOR_HOUSEHOLD D_KEY_FOREIGN
        STATUS D_STATUS
        LASTNAME D_NAME_LAST
        FIRSTNAME D_NAME_FIRST
        MIDDLENAME D_NAME_FIRST
        ENTITYNAME D_STR_080
        SALUTATION D_STR_080
        ADDRESS1 D_STR_050
        ADDRESS2 D_STR_050
        CITY D_STR_030
        STATE D_STR_003
        ZIP D_STR_010
        AREACODE D_STR_003
        PHONE D_PHONE_W_AC
        TITLE D_TITLE
        PRODUCER D_ID_PRODUCER
        CONTACTED D_BOOL_ALLOW_NULL
        QUALIFIED D_BOOL_ALLOW_NULL
        SOLD D_BOOL_ALLOW_NULL
    """, parent="CAMPAIGNS", indexes=[("IDX_CAMPAIGNTARGETS_HOUSEHOLD", "FK_ID_FOR_HOUSEHOLD")]),
)

group("Insurance-forms program: the list of blank forms and its field map",
    Table("ACORD_FORM_LIST", """
        PK_ID D_STR_015 NOT NULL
        FORMNUMBER D_STR_015
        FORMNAME D_STR_128
        FORM_EXISTS D_BOOL_ALLOW_NULL
        FORM_SELECTED D_BOOL_ALLOW_NULL
    """, nogen=True),
    Table("ACORD_ZQX_MAP", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ACORD_FORM_TABLE D_STR_015
        FK_ACORD_FORM_FIELD D_ACORD_FORM_FIELD_NAME
        ZQX_TABLE_NAME D_STR_030
        ZQX_FIELD_NAME D_STR_030
        PREVENT_EDIT D_BOOL_ALLOW_NULL
    """, indexes=[("IDX_ACORD_ZQX_MAP_FORM", "FK_ACORD_FORM_TABLE, FK_ACORD_FORM_FIELD")]),
)

group("Policies renewed or cancelled by the daily maintenance",
    Table("MAINTLOG", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN
        POLNUM D_STR_025
        POLTYPE D_STR_020
        ACTIONCOL D_STR_010
    """, indexes=[("IDX_MAINTLOG_FK", "FK_ID")]),
)

group("Money side: receivables, commission reconciliation, pay periods, "
      "invoices with their number pool, and payment receipts",
    Table("AR", """
        PK_ID D_KEY_PRIMARY NOT NULL
        CARRIERNO D_KEY_FOREIGN
        CARRIER D_STR_090
        POLNUM D_STR_026
        INVOICENO D_STR_020
        TRANSNO D_STR_010
        TRANSDATE D_DATE
        TRANSSOURCE D_STR_003
        TRANSTYPE D_STR_050
        PREMIUM_BEFORE D_NUM_CURRENCY
        PREMIUM_AFTER D_NUM_CURRENCY
        ARAMT D_NUM_CURRENCY
        ISRECEIPT D_STR_001
        DUEDATE D_DATE
        ACCTGPERIOD D_STR_020
        ACCTGPERIODID D_STR_020
        BANK D_STR_050
        CHECKNO D_STR_030
        CHECKDATE D_DATE
        ENTEREDBY D_ID_USER
        ENTEREDDATE D_TIMESTAMP
        NOTES D_BLOB_TEXT
    """, indexes=[("IDX_AR_POLNUM", "POLNUM, TRANSDATE"), ("IDX_AR_TRANSDATE", "TRANSDATE"),
                  ("IDX_AR_DUEDATE", "DUEDATE"), ("IDX_AR_INVOICENO", "INVOICENO, TRANSTYPE")]),
    Table("RECONCILIATION_TBL", """
        PK_ID D_KEY_PRIMARY NOT NULL
        EVENT_LOG_PK D_KEY_FOREIGN
        FEE_PK D_KEY_FOREIGN
        HOUSEHOLD_PK_ID D_KEY_FOREIGN
        HH_NAME D_STR_080
        POLTYPE D_STR_030
        POLNAME D_STR_050
        POLPERIOD D_NUM_SMALLINT
        POLNUM D_STR_026
        CARRIER D_STR_080
        BROKER D_STR_080
        RENEWAL D_DATE
        RENEWAL_MONTH D_NUM_SMALLINT
        EFFECTIVE D_TIMESTAMP
        INCEPTION D_DATE
        STATUS D_STATUS
        PREMIUM D_NUM_CURRENCY
        CHANGES D_BLOB_TEXT
        CHANGE_TIME D_TIMESTAMP
        CHANGE_SOURCE D_ID_USER
        COMMISSION_AGENCY_PCT D_NUM_RATE
        COMMISSION_AGENCY_AMT D_NUM_CURRENCY
        BUSINESS_TYPE D_STR_003
        COMMISSION_SPLIT_PCT D_NUM_RATE
        COMMISSION_SPLIT_AMT D_NUM_CURRENCY
        PRODUCER_SPLIT D_ID_PRODUCER
        COMMISSION_SHARED_PCT D_NUM_RATE
        COMMISSION_SHARED_AMT D_NUM_CURRENCY
        PRODUCER_SHARED D_ID_PRODUCER
        DATA_SOURCE D_STR_002
        PAY_YR_MO D_STR_015
        HAS_BEEN_SETTLED D_BOOL_ALLOW_NULL
        SETTLEMENT_DATE D_TIMESTAMP
        SETTLED_BY D_ID_USER
        COMMENTS D_STR_255
    """, indexes=[("IDX_RECONCILIATION_FEE", "POLTYPE, FEE_PK"),
                  ("IDX_RECONCILIATION_HOUSEHOLD", "HOUSEHOLD_PK_ID"),
                  ("IDX_RECONCILIATION_PRODUCER", "PRODUCER_SPLIT")]),
    # The list is rebuilt from period 1 at each save.
    Table("PAY_PERIODS", """
        PERIOD D_KEY_PRIMARY NOT NULL
        PERIOD_START D_STR_005
        PERIOD_END D_STR_005
    """, key="PERIOD"),
    Table("INVOICE_HEADER", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN
        ACCNT_NUM D_STR_009
        INVOICE_NO D_NUM_BIGINT
        INVOICE_DATE D_DATE
        DUE_DATE D_DATE
        BILL_TO D_BLOB_TEXT
        SUB_TOT D_NUM_CURRENCY
        AMT_PAID D_NUM_CURRENCY
        TOT_AMT_DUE D_NUM_CURRENCY
        REMARKS D_BLOB_TEXT
        TAG_LINE D_STR_040
        STATUS D_STR_050
    """, uniques=[("IDX_INVOICE_HEADER_NO", "INVOICE_NO")],
          indexes=[("IDX_INVOICE_HEADER_FK", "FK_ID")]),
    Table("INVOICE_ITEMS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN NOT NULL
        ITEM_NO D_NUM_SMALLINT
        ITEM_A D_STR_075
        ITEM_B D_STR_075
        ITEM_AMT D_NUM_CURRENCY
    """, parent="INVOICE_HEADER"),
    # One row per invoice number; it outlives a header that gives its number back.
    Table("INVOICE_LOG", """
        PK_ID D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN
        INV_NUMBER D_NUM_BIGINT NOT NULL
        STATUS D_STR_020
        REASON D_STR_050
        USERID D_ID_USER
        GEN_DATE D_DATE
        LOGDATE D_DATE
    """, uniques=[("IDX_INVOICE_LOG_NUMBER", "INV_NUMBER")],
          indexes=[("IDX_INVOICE_LOG_STATUS", "STATUS")]),
    Table("PMTINFO", """
        RECEIPT_NO D_KEY_PRIMARY NOT NULL
        FK_ID D_KEY_FOREIGN
        DATE_PAID D_DATE
        TIME_PAID D_TIME
        TOTAL D_NUM_CURRENCY
        VOID D_BOOL_NOT_NULL_DEFAULT_FALSE
        PAYOR D_STR_062
        CHK_CRD_NO D_STR_020
        CARD_TYPE D_STR_020
        CARD_EXPIR D_STR_008
        PAYMT_MTHD D_STR_005
        BATCH_NO D_STR_030
        REMARK D_STR_255
        RECD_BY D_STR_062
        USER_FOR_LOGGING D_STR_030
    """, key="RECEIPT_NO", indexes=[("IDX_PMTINFO_FK", "FK_ID"), ("IDX_PMTINFO_BATCH", "BATCH_NO")]),
    Table("PMTPOLS", """
        PK_ID D_KEY_PRIMARY NOT NULL
        RECEIPT_NO D_KEY_FOREIGN NOT NULL
        CARRIER_CO D_STR_080
        POLNUM D_STR_026
        PREMIUM D_NUM_CURRENCY
        CARRIER_PD D_DATE
        CHECK_NO D_STR_020
        RISK D_STR_080
        POLTYPE D_STR_026
        BATCH_NO D_STR_030
        REMARK D_STR_255
        USER_FOR_LOGGING D_STR_030
    """, parent="PMTINFO", parent_col="RECEIPT_NO"),
)

# Seven obsolete lead tables: the first upgrade step drops them.
LEAD_COLS = """
    PK_ID D_KEY_PRIMARY NOT NULL
    FK_ID D_KEY_FOREIGN
    NOTES D_BLOB_TEXT
"""
group("Obsolete lead-import tables; the first upgrade step removes them",
    *[Table(n, LEAD_COLS, nogen=True)
      for n in ("LEAD", "LEAD_INTERESTS", "LEAD_EVENTS", "LEAD_MEMBERS",
                "LEAD_STAGE", "LEAD_MAPPING_MASTER", "LEAD_MAPPING_DETAIL")])



# The tables above carry what the account, task and shell screens use. The
# lists below add the columns that the policy screens, the accounting, the
# correspondence, the document manager and the insurance-forms program read
# and write (EXTEND, appended in order), and the types their use calls for
# (RETYPE, applied after). A column an upgrade step adds never appears here.
RETYPE = [
    ('ACORD_DATA', 'D_ACORD_FORM_FIELD_NAME', 'D_ACORD_FORM_FIELD_NAME'),
    ('CLAIMREC', 'POLTYPE', 'D_STR_050'),
    ('CLAIMREC', 'ADJUSTER', 'D_NAME_FULL'),
    ('CONFIG', 'ITEM_NAME', 'D_STR_020 NOT NULL'),
    ('DATABASE_EVENT_HISTORY', 'EVENT_DESCRIPTION', 'D_STR_512 NOT NULL'),
    ('DETA_AUTOS', 'CARYEAR', 'D_STR_006'),
    ('DETA_AUTOS', 'VIN', 'D_STR_030'),
    ('DETA_AUTOS', 'STATE', 'D_STR_003'),
    ('DETA_HOLDERS', 'INTEREST', 'D_STR_030'),
    ('DETB', 'STATE', 'D_STR_003'),
    ('DETB', 'HULL_YEAR', 'D_STR_006'),
    ('DETB_HOLDERS', 'INTEREST', 'D_STR_030'),
    ('DETC', 'STATE', 'D_STR_003'),
    ('DETC_HOLDERS', 'INTEREST', 'D_STR_030'),
    ('DETC_VEH', 'VIN', 'D_STR_030'),
    ('DETEQ', 'BUSINESS_TYPE', 'D_STR_003'),
    ('DETEQ', 'STATE', 'D_STR_003'),
    ('DETF', 'DWELLAMT', 'D_STR_010'),
    ('DETF', 'SEPSTRUC', 'D_STR_010'),
    ('DETF', 'PERSPROP', 'D_STR_010'),
    ('DETF', 'STATE', 'D_STR_003'),
    ('DETFLD', 'STATE', 'D_STR_003'),
    ('DETF_HOLDERS', 'INTEREST', 'D_STR_030'),
    ('DETHLTH', 'INSDNAME', 'D_NAME_FULL'),
    ('DETHLTH', 'GROUPNAME', 'D_STR_080'),
    ('DETINVEST', 'RISKTOLERANCE', 'D_STR_030'),
    ('DETS', 'STATE', 'D_STR_003'),
    ('DETS', 'COVERAGE_1_AMOUNT', 'D_STR_015'),
    ('DETS', 'COVERAGE_2_AMOUNT', 'D_STR_015'),
    ('DETU_HOLDERS', 'INTEREST', 'D_STR_030'),
    ('DETW', 'STATE', 'D_STR_003'),
    ('DETW_HOLDERS', 'INTEREST', 'D_STR_030'),
    ('FAMILYMEMBERS', 'GENDER', 'D_STR_003'),
    ('HOUSEHOLD', 'STATE', 'D_STR_003'),
    ('USERDEFINEDCAPTIONS', 'CAPTION', 'D_STR_031'),
    ('USERDEFINEDPOLICYCAPTIONS', 'CHECK1', 'D_STR_031'),
    ('USERDEFINEDPOLICYCAPTIONS', 'CHECK2', 'D_STR_031'),
    ('USERDEFINEDPOLICYCAPTIONS', 'TEXT1', 'D_STR_031'),
    ('USERDEFINEDPOLICYCAPTIONS', 'TEXT2', 'D_STR_031'),
]
EXTEND = {
    'ACORD_DATA': """
        D_ACORD_FORM_FIELD_TYPE D_ACORD_FORM_FIELD_TYPE
        BOOLEAN_VALUE D_BOOL_ALLOW_NULL
        IS_NULL D_BOOL_ALLOW_NULL
        INT_VALUE D_NUM_INTEGER
        CURRENCY_VALUE D_NUM_CURRENCY
        FLOAT_VALUE D_NUM_FLOAT
        DATE_VALUE D_DATE
        TIME_VALUE D_TIME
    """,
    'ACORD_FORMS': """
        FORM_FILENAME D_STR_050
        FORM_DATE D_DATE
        FORM_SERIALNUMBER D_STR_050
        FORM_VERSION D_STR_050
        FORM_TITLE D_STR_050
        FORM_NAME D_STR_200
        FORM_NUMBER D_STR_011
        SORT_NUMBER D_STR_011
        TIME_CREATED D_TIMESTAMP
        ZQX_CLIENT_ID D_KEY_FOREIGN
        ZQX_POLICY_TYPE D_STR_010
        ZQX_POLICY_ID D_KEY_FOREIGN
    """,
    'CLAIMREC': """
        LOSS_LOC D_STR_128
        INJURIES D_STR_050
        CATCODE D_STR_010
        PRODUCER D_ID_PRODUCER
        STATEOCCUREDIN D_STR_003
    """,
    'DETA': """
        DEDUCTIBLE D_STR_015
    """,
    'DETA_AUTOS': """
        BODY_TYPE D_STR_020
        VEHNUM D_NUM_SMALLINT
        PIP D_STR_015
        MED D_STR_015
        GB D_STR_015
        GLASS D_BOOL_ALLOW_NULL
        RENTAL_CAR D_STR_015
        TOWING D_STR_015
        YESDISCOUN D_STR_015
        RATECLASS D_STR_010
        DISCOUNT D_STR_015
        CARSYMBOL D_STR_010
        TERRITORY D_STR_010
        RESTRAINT D_STR_015
        ALOCKBR D_STR_015
        THEFTDEVICES D_STR_030
        MILES D_STR_015
        COMMUTEMILES D_STR_015
        ISOPERFORMANCE D_STR_015
        FIRSTNAME D_NAME_FIRST
        LASTNAME D_NAME_LAST
        OCCUPATION D_STR_050
        DRIVERDOB D_DATE
        DRIVERAGE D_NUM_SMALLINT
        SEX D_STR_003
        PLATESTATE D_STR_003
        PLATENO D_STR_015
    """,
    'DETB': """
        DEDUCTIBLE D_STR_015
        MEDICAL D_STR_015
        TERRITORY D_STR_010
        HULL_VALUE D_NUM_CURRENCY
        MOTOR_YEAR D_STR_006
        MOTOR_MAKE D_STR_030
        MOTOR_VALUE D_NUM_CURRENCY
        MOTOR_POWER D_STR_015
        TRAILER_YEAR D_STR_006
        TRAILER_MAKE D_STR_030
        TRAILER_VALUE D_NUM_CURRENCY
        ACCESSORY D_NUM_CURRENCY
    """,
    'DETC': """
        NAMEDINSURED D_STR_080
        POLFORM D_STR_030
        BLDG_DED D_STR_015
        BLDG_COINS D_STR_010
        CONT_COINS D_STR_010
        CONT_DED D_STR_015
        OTHER_EQUIP_AMT D_NUM_CURRENCY
        OTHER_EQUIP_COINS D_STR_010
        OTHER_EQUIP_DED D_STR_015
        SIC D_STR_010
        FEIN D_STR_015
        OPERATIONDESCRIPTION D_STR_2000
        CAUTO_ANY_AUTO D_BOOL_ALLOW_NULL
        CAUTO_ALL_OWNED D_BOOL_ALLOW_NULL
        CAUTO_SCHED D_BOOL_ALLOW_NULL
        CAUTO_HIRED D_BOOL_ALLOW_NULL
        CAUTO_NON_OWNED D_BOOL_ALLOW_NULL
        GAR_ANY_AUTO D_BOOL_ALLOW_NULL
        GAR_OTHER D_BOOL_ALLOW_NULL
        GAR_OTHER_TEXT D_STR_050
        GL_DMG_RENT_PREM D_STR_015
        GL_MED D_STR_015
        GL_PERS_ADVERT D_STR_015
        GL_CLAIM_BASIS D_NUM_SMALLINT
        POLICY D_BOOL_ALLOW_NULL
        PROJECT D_BOOL_ALLOW_NULL
        LOCATION D_BOOL_ALLOW_NULL
    """,
    'DETC_DRIVERS': """
        ACTIVE_DRIVER D_BOOL_ALLOW_NULL
        DRV_NO D_STR_006
        FIRSTNAME D_NAME_FIRST
        MIDDLENAME D_NAME_FIRST
        LASTNAME D_NAME_LAST
        ADDRESS1 D_STR_050
        CITY D_STR_030
        STATE D_STR_003
        ZIP D_STR_010
        GENDER D_STR_003
        MARITAL_STAT D_STR_020
        DOB D_DATE
        DRV_EXP D_NUM_SMALLINT
        DRV_YRS_LIC D_NUM_SMALLINT
        DRLICENSE D_STR_030
        SSN D_STR_015
        ST_LIC D_STR_003
        DATE_HIRED D_DATE
        BROAD_NO_FAULT D_BOOL_ALLOW_NULL
        DRV_OTHER_CAR D_BOOL_ALLOW_NULL
        VEHNUM D_STR_006
        PCT_USE D_STR_006
    """,
    'DETC_LOCS': """
        EXCLUDE D_BOOL_ALLOW_NULL
        LOCATIONNUM D_STR_006
        ADDRESS1 D_STR_050
        CITY D_STR_030
        STATE D_STR_003
        ZIP D_STR_010
        ZIP4 D_STR_004
    """,
    'DETC_VEH': """
        STATUS D_STATUS
        VEHNUM D_STR_006
        YEARBUILT D_STR_006
        MAKE D_STR_030
        MODEL D_STR_030
        BODYTYPE D_STR_020
        SYMAGE D_STR_010
        COSTNEW D_NUM_CURRENCY
        GARAGECSZ D_STR_128
        LICSTATE D_STR_003
        TERRITORY D_STR_010
        GVW D_STR_010
        CLASS D_STR_010
        SIC D_STR_010
        FACTOR D_STR_010
        SEATCAP D_STR_006
        RADIUS D_STR_010
        FARTESTTERM D_STR_010
        MIWORKLT15 D_BOOL_ALLOW_NULL
        MIWORK15PLUS D_BOOL_ALLOW_NULL
        PLEASURE D_BOOL_ALLOW_NULL
        FARM D_BOOL_ALLOW_NULL
        COMMERCIAL D_BOOL_ALLOW_NULL
        RETAIL D_BOOL_ALLOW_NULL
        SERVICE D_BOOL_ALLOW_NULL
        NOFAULT D_BOOL_ALLOW_NULL
        ADDITIONALNOFAULT D_BOOL_ALLOW_NULL
        MEDPAY D_BOOL_ALLOW_NULL
        UM D_BOOL_ALLOW_NULL
        UIM D_BOOL_ALLOW_NULL
        SPECIFICCAUSEOFLOSS1 D_BOOL_ALLOW_NULL
        TOWING D_STR_010
    """,
    'DETF': """
        POLFORM D_STR_030
        DEDUCTIBLE D_STR_015
        CONSTRUCT D_STR_003
        YEARBUILT D_STR_006
        LIENHOLDERPAYS D_BOOL_ALLOW_NULL
        VESTINGNAME D_STR_080
        MEDICAL D_STR_015
        TERRITORY D_STR_010
        CONTENTREP D_BOOL_ALLOW_NULL
        BLDGREPL D_BOOL_ALLOW_NULL
        LOSSOFUSE D_STR_015
        JEWELRY D_STR_015
        MONEY D_STR_015
        SECURITY D_STR_015
        SILVERWARE D_STR_015
        GUNS D_STR_015
        LOSSASSESS D_STR_015
        COMPUTCOV D_STR_015
        TENANTOCCUPIED D_BOOL_ALLOW_NULL
        NOSMOKE D_BOOL_ALLOW_NULL
        ALARMFIRESMOKELOCAL D_BOOL_ALLOW_NULL
        ALARMBURGLARLOCAL D_BOOL_ALLOW_NULL
        ALARMBURGLARSTATION D_BOOL_ALLOW_NULL
        ALARMDEADBOLTSFIRESMOKE D_BOOL_ALLOW_NULL
        ALARMSPRINKLERPARTIAL D_BOOL_ALLOW_NULL
        ALARMSPRINKLERCOMPLETE D_BOOL_ALLOW_NULL
        PROTCLASS D_STR_010
        TREEDEBRISREMOVAL D_BOOL_ALLOW_NULL
        CONDORENTED D_BOOL_ALLOW_NULL
        RISKCLASS D_STR_020
    """,
    'DETFLD': """
        BLDGDED D_STR_015
        CONTDED D_STR_015
        CERTIFICATE D_BOOL_ALLOW_NULL
        SFHA D_BOOL_ALLOW_NULL
        ZONE D_STR_007
        LIENHOLDERPAYS D_BOOL_ALLOW_NULL
        VESTINGNAME D_STR_080
    """,
    'DETHLTH': """
        APTC D_BOOL_ALLOW_NULL
        APTCREDIT D_NUM_CURRENCY
        DEDUCTIBLE D_STR_015
    """,
    'DETINVEST': """
        CLIENTFULLNAME D_NAME_FULL
        ANNINCOME D_NUM_CURRENCY
        TOLERANCEASOF D_DATE
        RETIREDATE D_DATE
        PRODUCTNAME D_STR_080
        VALUEASOF D_DATE
        SHARETYPE D_STR_030
        BENEFICIARIES D_BLOB_TEXT
    """,
    'DETL': """
        INSURED D_NAME_FULL
        OWNER D_NAME_FULL
        BENEFICIARIES D_BLOB_TEXT
    """,
    'DETU': """
        STATE D_STR_003
        TERRITORY D_STR_010
        LIABPEROCC D_STR_015
        CLAIM_BASIS D_NUM_SMALLINT
    """,
    'DETW': """
        BUSINESS_PHONE D_PHONE_W_AC
        MINPREMIUM D_NUM_CURRENCY
        DEPOSITPREMIUM D_NUM_CURRENCY
        DEDUCTIBLE D_STR_015
        FAX D_PHONE_W_AC
        PARTNERS D_STR_2000
        NAMEDINSURED D_STR_080
        SIC D_STR_010
        EL_EA_ACC D_STR_015
        EL_DISEASE_LIM D_STR_015
        EL_DISEASE_EA_EMP D_STR_015
        STATES_PART1 D_STR_128
        STATES_PART3 D_STR_128
        PAR_NONPAR D_STR_003
        DED_TYPE D_STR_020
        ADDITIONALCOVERAGE D_STR_2000
        ADDITIONALCOMPANYINFO D_STR_2000
        INCRLIMFACTOR D_NUM_RATE
        DEDFACTOR D_NUM_RATE
        EXPMODFACTOR D_NUM_RATE
        LOSCONSTFACTOR D_NUM_RATE
        PREMIUMDISCOUNTFACTOR D_NUM_RATE
        EXPCONSTANTFACTOR D_NUM_RATE
        DEDFACPREM D_NUM_CURRENCY
        EXPMODFACPREM D_NUM_CURRENCY
        LOSCONSTFACPREM D_NUM_CURRENCY
        PREMIUMDISCOUNTFACPREM D_NUM_CURRENCY
        EXPCONSTANTFACPREM D_NUM_CURRENCY
        DIV_SAFETYGP D_STR_050
        FEIN D_STR_015
    """,
    'DETW_CLS': """
        CLASS_CODE D_STR_010
        DUTIES D_STR_128
        EMP_FT D_NUM_INTEGER
        EMP_PT D_NUM_INTEGER
        EST_ANN_REMUN D_NUM_CURRENCY
        RATE D_NUM_RATE
        EST_PREM D_NUM_CURRENCY
        LOC D_STR_006
    """,
    'FAMILYMEMBERS': """
        MIDDLENAME D_NAME_FIRST
    """,
    'PRODUCERS': """
        SIGNATURE D_BLOB_BINARY
        REMOTE_WORKER D_BOOL_NOT_NULL_DEFAULT_FALSE
    """,
    'ZQXIMG': """
        HHNAME D_STR_070
        DATESTAMP D_TIMESTAMP
        CAPTION D_STR_128
        NOTES D_BLOB_TEXT
        CATAGORY D_STR_100
        ORIGINAL D_STR_035
        LINKTYPE D_STR_010
        POLNUM D_STR_025
        USER_FOR_LOGGING D_STR_030
    """,
}


RETYPE += [
    ("DETS", "COVERAGE_1_AMOUNT", "D_STR_030"),
    ("DETS", "COVERAGE_2_AMOUNT", "D_STR_030"),
]
EXTEND_MORE = {
    "DETC": """
        BUSINESS_PHONE D_STR_018
        FAX D_STR_018
    """,
    "DETC_VEH": """
        POLNUM D_STR_026
    """,
    "DETS": """
        COVERAGE_3 D_STR_050
        COVERAGE_3_AMOUNT D_STR_030
        COVERAGE_4 D_STR_050
        COVERAGE_4_AMOUNT D_STR_030
        EXCLUSION_1 D_STR_050
        EXCLUSION_2 D_STR_050
        EXCLUSION_3 D_STR_050
        EXCLUSION_4 D_STR_050
        PREMIUM1 D_NUM_CURRENCY
        PREMIUM2 D_NUM_CURRENCY
        PREMIUM3 D_NUM_CURRENCY
        PREMIUM4 D_NUM_CURRENCY
    """,
}
for _k, _v in EXTEND_MORE.items():
    EXTEND[_k] = EXTEND.get(_k, "") + _v


# Columns the policy screens and the accounting read and write.
RETYPE += [
    ('DETA_AUTOS', 'COMMUTEMILES', 'D_NUM_INTEGER'),
    ('DETB', 'HULL_LENGTH', 'D_NUM_SMALLINT'),
    ('DETB', 'HULL_YEAR', 'D_NUM_INTEGER'),
    ('DETB', 'HULL_VALUE', 'D_NUM_INTEGER'),
    ('DETB', 'MOTOR_YEAR', 'D_NUM_INTEGER'),
    ('DETB', 'MOTOR_VALUE', 'D_NUM_INTEGER'),
    ('DETB', 'MOTOR_POWER', 'D_NUM_INTEGER'),
    ('DETB', 'TRAILER_YEAR', 'D_NUM_INTEGER'),
    ('DETB', 'TRAILER_VALUE', 'D_NUM_INTEGER'),
    ('DETB', 'TOTAL_VALUE', 'D_NUM_INTEGER'),
    ('DETB', 'ACCESSORY', 'D_NUM_INTEGER'),
    ('DETC', 'GL_CSL_OCC', 'D_NUM_INTEGER'),
    ('DETC', 'GL_CSL_ANN_AGR_PROD', 'D_NUM_INTEGER'),
    ('DETC', 'BUILDING', 'D_NUM_INTEGER'),
    ('DETC', 'CONT_AMT', 'D_NUM_INTEGER'),
    ('DETC', 'OTHER_EQUIP_AMT', 'D_NUM_INTEGER'),
    ('DETC', 'BLDG_COINS', 'D_NUM_RATE'),
    ('DETC', 'CONT_COINS', 'D_NUM_RATE'),
    ('DETC', 'OTHER_EQUIP_COINS', 'D_NUM_RATE'),
    ('DETC', 'OPERATIONDESCRIPTION', 'D_BLOB_TEXT'),
    ('DETC_DRIVERS', 'PCT_USE', 'D_NUM_SMALLINT'),
    ('DETC_VEH', 'YEARBUILT', 'D_NUM_INTEGER'),
    ('DETC_VEH', 'FACTOR', 'D_NUM_RATE'),
    ('DETC_VEH', 'SEATCAP', 'D_NUM_SMALLINT'),
    ('DETC_VEH', 'RADIUS', 'D_NUM_INTEGER'),
    ('DETC_VEH', 'FARTESTTERM', 'D_NUM_INTEGER'),
    ('DETC_VEH', 'TOWING', 'D_STR_015'),
    ('DETF', 'CONSTRUCT', 'D_STR_006'),
    ('DETF', 'YEARBUILT', 'D_NUM_INTEGER'),
    ('DETF', 'VESTINGNAME', 'D_STR_160'),
    ('DETFLD', 'VESTINGNAME', 'D_STR_160'),
    ('DETFLD', 'BLDGCOVG', 'D_NUM_INTEGER'),
    ('DETFLD', 'CONTCOVG', 'D_NUM_INTEGER'),
    ('DETW', 'DIV_SAFETYGP', 'D_STR_080'),
    ('DETW', 'DED_TYPE', 'D_NUM_SMALLINT'),
    ('DETW', 'PAR_NONPAR', 'D_NUM_SMALLINT'),
    ('DETW', 'EL_EA_ACC', 'D_NUM_INTEGER'),
    ('DETW', 'EL_DISEASE_LIM', 'D_NUM_INTEGER'),
    ('DETW', 'EL_DISEASE_EA_EMP', 'D_NUM_INTEGER'),
    ('DETW', 'ADDITIONALCOVERAGE', 'D_BLOB_TEXT'),
    ('DETW', 'ADDITIONALCOMPANYINFO', 'D_BLOB_TEXT'),
    ('DETW_CLS', 'LOC', 'D_NUM_INTEGER'),
    ('ENDORSEMENTLIST', 'POLICYTYPE', 'D_STR_015'),
    ('PREMFINANCE', 'PAYMODE', 'D_STR_005'),
    ('PREMFINANCECOMPANIES', 'PHONE', 'D_STR_025'),
    ('PREMFINANCEPOLICIES', 'POLTYPEDETAIL', 'D_STR_255'),
    ("PREMFINANCE", "PAYDAY", "D_STR_002"),
    ("DETC_VEH", "STATUS", "D_STATUS DEFAULT 'A'"),
]
EXTEND_POLICIES = {
    'DETA': """
        HODISCOUNT D_STR_006
        YNMULTICAR D_STR_006
        ADDLIABENDRS D_STR_015
        CREDITSCORE D_STR_007
        CARRIER_CODE D_STR_010
        RISKCLASS D_STR_010
        PREMIUM_PAY_TYPE D_STR_010
        PREMIUM_PAY_AMT D_NUM_CURRENCY
        PREMIUM_AGENCY_BILL D_BOOL_ALLOW_NULL
    """,
    'DETA_AUTOS': """
        SYMINDICAT D_STR_003
        OWNERSHIP D_STR_015
        DRIVERFIRSTLIC D_DATE
        POINTS D_NUM_SMALLINT
        EXPERIENCE D_STR_003
        ADDDRIVERS D_BLOB_TEXT
        DRIVTRAIN D_BOOL_ALLOW_NULL
        GOODSTUDENT D_BOOL_ALLOW_NULL
        SENIORDISC D_BOOL_ALLOW_NULL
        GOODDRIVER D_BOOL_ALLOW_NULL
        RESIDEBT D_STR_006
        THEFTDISC D_STR_006
        CBRADIO D_STR_006
        CCYCLE D_STR_006
        VANCOVER D_STR_006
        STATEDVAL D_NUM_CURRENCY
        BUSINESS_TYPE D_STR_003
        PRODUCER_SHARE D_ID_PRODUCER
    """,
    'DETB': """
        OPERAGE D_STR_010
        CGDISCOUNT D_STR_006
        HODISCOUNT D_STR_006
        AGE D_NUM_SMALLINT
        CLASS D_STR_007
    """,
    'DETC': """
        BUSINESSURL D_STR_128
        LIQUORLIAB D_NUM_INTEGER
        BUSINESS_INCOME D_STR_015
        ADD_INSD_MANAGER D_STR_050
        DEDLIAB D_STR_010
        CARGO D_BOOL_ALLOW_NULL
        CARGO_EA_VEH D_NUM_INTEGER
        CARGO_EA_OCC D_NUM_INTEGER
        DEDCARGO D_STR_010
        BEARTHQUAKE D_BOOL_ALLOW_NULL
        EARTHQUAKEDED D_STR_010
        ACCTRECV D_NUM_INTEGER
        VALPAPERS D_NUM_INTEGER
        FENCEWALK D_NUM_INTEGER
        FIRELEGAL D_NUM_INTEGER
        MOLD D_STR_015
        EMPLOYEE_DISHONESTY D_STR_015
        CRIME D_BOOL_ALLOW_NULL
        LOSSMERCH D_BOOL_ALLOW_NULL
        GLASS D_BOOL_ALLOW_NULL
        BUILDINGORD D_BOOL_ALLOW_NULL
        EQUIPBREAKG D_BOOL_ALLOW_NULL
        BACKUP_SWER_DRAIN D_BOOL_ALLOW_NULL
        VMM D_BOOL_ALLOW_NULL
        SPRINKLEAK D_BOOL_ALLOW_NULL
        BEXCWINDHAIL D_BOOL_ALLOW_NULL
        EXCLUDETHEFT D_BOOL_ALLOW_NULL
        FILINGS D_BLOB_TEXT
        PARTNERS D_BLOB_TEXT
        OTHER_COVERAGES D_BLOB_TEXT
        PRODCOMPOP D_BOOL_ALLOW_NULL
        GL_BI_EA_PERS D_NUM_INTEGER
        GL_BI_EA_OCC D_NUM_INTEGER
        GL_PD_EA_OCC D_NUM_INTEGER
        GL_PD_ANN_AGR_PROD D_NUM_INTEGER
        LOSSINCOME D_STR_015
    """,
    'DETC_CNDOWNR': """
        POLNUM D_STR_026
        UNITNUMBER D_STR_010
        UNITOWNER D_STR_080
        OWNERLINE2 D_STR_080
        MAILADD D_STR_050
        MAILCSZ D_STR_050
        LOCADD D_STR_050
        LOCCSZ D_STR_050
        LENDER1_ID D_KEY_FOREIGN
        LENDER2_ID D_KEY_FOREIGN
        LENDER1_NAME D_STR_050
        LENDER2_NAME D_STR_050
        LENDER1_LOAN_NUMBER D_STR_064
        LENDER2_LOAN_NUMBER D_STR_064
        EMAIL D_STR_080
        BUSINESS_TYPE D_STR_003
        PRODUCER_SHARE D_ID_PRODUCER
    """,
    'DETC_DRIVERS': """
        CANDATE D_DATE
    """,
    'DETC_EQUIP': """
        POLNUM D_STR_026
        NUM D_STR_005
        YEARBUILT D_NUM_INTEGER
        TYPECOL D_STR_030
        MANUFR D_STR_030
        MODEL D_STR_030
        SERIAL D_STR_030
        CAPACITY D_STR_030
        PURCHDATE D_DATE
        PURCHNEW D_BOOL_ALLOW_NULL
        INSAMOUNT D_NUM_CURRENCY
        OTHER D_STR_080
        EFFECTIVE D_DATE
        CANCEL D_DATE
        BUSINESS_TYPE D_STR_003
        PRODUCER_SHARE D_ID_PRODUCER
    """,
    'DETC_LOCS': """
        POLNUM D_STR_026
        BUILDING D_NUM_INTEGER
        CONTENTS D_NUM_INTEGER
        LENDER1_ID D_KEY_FOREIGN
        LENDER2_ID D_KEY_FOREIGN
        LENDER1_NAME D_STR_050
        LENDER2_NAME D_STR_050
        LENDER1_LOAN_NUMBER D_STR_064
        LENDER2_LOAN_NUMBER D_STR_064
        EFFECTIVE D_DATE
        CANCEL D_DATE
        BUSINESS_TYPE D_STR_003
        PRODUCER_SHARE D_ID_PRODUCER
    """,
    'DETC_VEH': """
        OWNED D_BOOL_ALLOW_NULL
        NONOWNED D_BOOL_ALLOW_NULL
        HIRED D_BOOL_ALLOW_NULL
        COVERED D_BOOL_ALLOW_NULL
        EFFECTIVE D_DATE
        CANCEL D_DATE
        PHYDMGDED D_STR_010
        LIABILITY D_BOOL_ALLOW_NULL
        BI D_STR_015
        PD D_BOOL_ALLOW_NULL
        PD_AMT D_STR_015
        UM_AMT D_STR_015
        COLL D_BOOL_ALLOW_NULL
        COLLAMOUNT D_STR_015
        COMPCHK1 D_BOOL_ALLOW_NULL
        COMPCHK2 D_BOOL_ALLOW_NULL
        COMPAMOUNT D_STR_015
        PIPMED D_STR_015
        PIPNOTMED D_BOOL_ALLOW_NULL
        F D_BOOL_ALLOW_NULL
        FT D_BOOL_ALLOW_NULL
        FTW D_BOOL_ALLOW_NULL
        LSP D_BOOL_ALLOW_NULL
        DEDUCTIBLEACV D_BOOL_ALLOW_NULL
        DEDUCTIBLEAA D_BOOL_ALLOW_NULL
        DEDUCTIBLESTAMT D_BOOL_ALLOW_NULL
        SPECIFICCAUSEOFLOSS2 D_BOOL_ALLOW_NULL
        DEDUCTIBLE D_STR_010
        MISC D_STR_050
        TOTPREMIUM D_NUM_CURRENCY
        LENDER1_ID D_KEY_FOREIGN
        LENDER2_ID D_KEY_FOREIGN
        LENDER1_NAME D_STR_050
        LENDER2_NAME D_STR_050
        LENDER1_LOAN_NUMBER D_STR_064
        LENDER2_LOAN_NUMBER D_STR_064
        BUSINESS_TYPE D_STR_003
        PRODUCER_SHARE D_ID_PRODUCER
    """,
    'DETEQ': """
        YEARBUILT D_NUM_INTEGER
        RISKCLASS D_STR_026
        CONSTRUCTION D_STR_010
        TERRITORY D_STR_004
        VESTINGNAME D_STR_160
        LIENHOLDERPAYS D_BOOL_ALLOW_NULL
        FLOOD D_STR_006
        BLDGCOVG D_NUM_INTEGER
        BLDGDED D_NUM_INTEGER
        CONTCOVG D_NUM_INTEGER
        CONTDED D_NUM_INTEGER
        LOSSOFUSE D_NUM_INTEGER
        LOSTINCOME D_NUM_INTEGER
        LOSTMERCH D_NUM_INTEGER
        BI D_STR_010
        PD D_STR_010
        PARKING D_STR_014
        SEPSTRUCT D_STR_006
        POLFORM D_STR_026
    """,
    'DETF': """
        FARA D_STR_007
        MANAGEMENTCO D_STR_050
        OVER50DISC D_STR_007
        ALARMCRED D_STR_007
        AUTOHOME D_BOOL_ALLOW_NULL
        FARMEQUIP D_STR_007
        FARMBLDG D_STR_007
        GOODS D_STR_007
        GLASS D_BOOL_ALLOW_NULL
        WINDPLANT D_BOOL_ALLOW_NULL
        SECONDARYRESIDENCE D_BOOL_ALLOW_NULL
        FLOATER_TERRITORY D_STR_007
        FLOATER_PROTDEVPCT D_NUM_FRACTION
        FLOATER_FINEART D_NUM_INTEGER
        FLOATER_FURS D_NUM_INTEGER
        FLOATER_GUNS D_NUM_INTEGER
        FLOATER_JEWELERY D_NUM_INTEGER
        FLOATER_SILVER D_NUM_INTEGER
        FLOATER_UNSCHJEWELERY D_NUM_INTEGER
        FLOATER_UNSCHEDPERSPROP D_NUM_INTEGER
        FLOATER_DEDUCT D_STR_010
        FLOATER_PREMIUM D_NUM_CURRENCY
    """,
    'DETFLD': """
        EL_LOW_FLOOR D_STR_030
        BUILDTYPE D_STR_030
        CONTENTSLOCATION D_STR_050
    """,
    'DETF_PERSPROP': """
        ITEMNUMBER D_STR_005
        ITEMNUMBEROLD D_STR_005
        DESCRIPTION D_STR_160
        MANUFACTURER D_STR_030
        MODEL D_STR_030
        SERIALNO D_STR_025
        PROPCLASSCODE D_STR_002
        APPRAISAL D_BOOL_ALLOW_NULL
        INVAULT D_BOOL_ALLOW_NULL
        EXHIBITED D_BOOL_ALLOW_NULL
        PROFCOMMUSE D_BOOL_ALLOW_NULL
        ITEMVALUE D_NUM_CURRENCY
        VALUEDATE D_DATE
        SETTLEMENTCODE D_STR_002
        BUSINESS_TYPE D_STR_003
        PRODUCER_SHARE D_ID_PRODUCER
    """,
    'DETHLTH': """
        INSDID D_STR_030
        DEPENDANTS D_BLOB_TEXT
        INSDREMARK D_BLOB_TEXT
        GROUPNUM D_STR_030
        PLANCODE D_STR_030
        POLREMARKS D_BLOB_TEXT
        OFFICECOPAY D_STR_015
        RXCOPAY D_STR_015
        HMO D_BOOL_ALLOW_NULL
        PPO D_BOOL_ALLOW_NULL
        IND D_BOOL_ALLOW_NULL
        DENTAL D_BOOL_ALLOW_NULL
        VISION D_BOOL_ALLOW_NULL
        DISABILITY D_BOOL_ALLOW_NULL
        RX D_BOOL_ALLOW_NULL
        PREMBEFOREAPTC D_NUM_CURRENCY
        HSA D_BOOL_ALLOW_NULL
        HRA D_BOOL_ALLOW_NULL
        CAFEPOP D_BOOL_ALLOW_NULL
        CAFEFULL D_BOOL_ALLOW_NULL
    """,
    'DETL': """
        AGE D_NUM_SMALLINT
        SEX D_STR_001
        ADB D_BOOL_ALLOW_NULL
        WAIVERPREM D_BOOL_ALLOW_NULL
        NOSMOKER D_BOOL_ALLOW_NULL
        FUNDTYPE D_STR_030
        DEPOSITMOD D_STR_010
        AMTOFDEPOS D_NUM_CURRENCY
        AMTOFCASH D_NUM_CURRENCY
        AMTOFYEARS D_NUM_SMALLINT
        INTRATE D_NUM_RATE
        LEVELOPTN D_STR_010
    """,
    'DETW': """
        BUSINESSURL D_STR_128
        WINQTNO D_STR_020
    """,
    'DETW_CLS': """
        STATE D_STR_002
        POLNUM D_STR_026
        QTNO D_STR_020
    """,
    'DETW_LOCS': """
        LOCATIONNUM D_STR_005
        ADDRESS1 D_STR_050
        CITY D_STR_020
        STATE D_STR_002
        ZIP D_STR_010
        ZIP4 D_STR_004
        EXCLUDE D_BOOL_ALLOW_NULL
        BUILDING D_NUM_INTEGER
        CONTENTS D_NUM_INTEGER
        LENDER1_NAME D_STR_050
        LENDER2_NAME D_STR_050
        LENDER1_LOAN_NUMBER D_STR_064
        LENDER2_LOAN_NUMBER D_STR_064
    """,
    'POLICYDAT': """
        NUMNEWTIERS D_NUM_SMALLINT
        NUMRENTIERS D_NUM_SMALLINT
        JANCUTOFF D_NUM_SMALLINT
        FEBCUTOFF D_NUM_SMALLINT
        MARCUTOFF D_NUM_SMALLINT
        APRCUTOFF D_NUM_SMALLINT
        MAYCUTOFF D_NUM_SMALLINT
        JUNCUTOFF D_NUM_SMALLINT
        JULCUTOFF D_NUM_SMALLINT
        AUGCUTOFF D_NUM_SMALLINT
        SEPCUTOFF D_NUM_SMALLINT
        OCTCUTOFF D_NUM_SMALLINT
        NOVCUTOFF D_NUM_SMALLINT
        DECCUTOFF D_NUM_SMALLINT
        AUTO_UPDATE_RENEWALS D_BOOL_ALLOW_NULL
        POLTYPE D_STR_030
        NOTES D_BLOB_TEXT
        NEWFLAT_BONUS D_NUM_CURRENCY
        RENFLAT_BONUS D_NUM_CURRENCY
        ADJUSTFLAT D_NUM_CURRENCY
        PCT500 D_NUM_CURRENCY
    """,
    'PREMFINANCE': """
        COMPANYID D_KEY_FOREIGN
        STARTDATE D_DATE
        ACCOUNT_TYPE D_NUM_SMALLINT
        LOCKRECORD D_STR_001
    """,
}
for _k, _v in EXTEND_POLICIES.items():
    EXTEND[_k] = EXTEND.get(_k, "") + _v


def _apply_changes():
    by_name = {t.name: t for t in all_tables()}
    for tname, text in EXTEND.items():
        t = by_name[tname]
        have = set(t.colnames())
        for line in text.strip().splitlines():
            if not line.strip():
                continue
            name, dtype = line.split(None, 1)
            if name not in have:
                t.cols.append((name, dtype))
                have.add(name)
    for tname, col, dtype in RETYPE:
        t = by_name[tname]
        if col not in t.colnames():
            raise SystemExit("retype of unknown column %s.%s" % (tname, col))
        t.cols = [(n, dtype if n == col else d) for n, d in t.cols]

POLICY_TABLES = ["DETA", "DETB", "DETC", "DETEQ", "DETF", "DETFLD", "DETFLTR",
                 "DETHLTH", "DETL", "DETS", "DETU", "DETW", "DETINVEST"]

# --------------------------------------------------------------------------
# Stored procedures
# --------------------------------------------------------------------------

AGE_EXPR = ("(EXTRACT(YEAR FROM CURRENT_DATE) - EXTRACT(YEAR FROM DOB)"
            " - IIF(EXTRACT(MONTH FROM CURRENT_DATE) * 100 + EXTRACT(DAY FROM CURRENT_DATE)"
            " < EXTRACT(MONTH FROM DOB) * 100 + EXTRACT(DAY FROM DOB), 1, 0))")

PROCEDURES = []

PROCEDURES.append(("P_UTIL_SET_FM_AGE", "FAMILYMEMBERS", ["UPDATE"], """\
CREATE PROCEDURE P_UTIL_SET_FM_AGE
AS
BEGIN
  /* Only rows whose age really changes are written, so a login neither
     rewrites every member nor fills the change log with unchanged ages. */
  UPDATE FAMILYMEMBERS
     SET AGE = %(age)s
   WHERE DOB > DATE '1899-12-30'
     AND AGE IS DISTINCT FROM %(age)s;
  /* 1899-12-30 is the empty date of older data: no age. */
  UPDATE FAMILYMEMBERS
     SET AGE = NULL
   WHERE DOB = DATE '1899-12-30'
     AND AGE IS NOT NULL;
END""" % {"age": AGE_EXPR}))

# The commission on a premium change, from the commission setup of the
# carrier's policy. The setup is found by carrier and policy name alone (the
# line code the callers pass is not needed for that); a premium change at or
# above a tier's threshold takes that tier's rate. Two setups for the same
# carrier and policy name are an error the callers recognise by "multiple".
TIERS = "\n".join(
    "    IF (NUM_TIERS >= %d AND T%d IS NOT NULL AND ABS(:PREMIUM_CHANGE) >= T%d AND P%d IS NOT NULL) THEN RATE = P%d;"
    % (k, k, k, k, k) for k in range(2, 6))
PROCEDURES.append(("GETCOMMISSIONAMT", "POLICYDAT", [], """\
CREATE PROCEDURE GETCOMMISSIONAMT (
  CARRIER_NAME VARCHAR(80),
  POLICY_NAME VARCHAR(50),
  PREMIUM_CHANGE NUMERIC(18,2),
  LINE_CODE VARCHAR(10))
RETURNS (
  COMMISSION_RATE NUMERIC(9,4),
  COMMISSION_AMT NUMERIC(18,2))
AS
DECLARE VARIABLE N INTEGER;
DECLARE VARIABLE NUM_TIERS SMALLINT;
DECLARE VARIABLE RATE NUMERIC(9,4);
DECLARE VARIABLE P2 NUMERIC(9,4);
DECLARE VARIABLE P3 NUMERIC(9,4);
DECLARE VARIABLE P4 NUMERIC(9,4);
DECLARE VARIABLE P5 NUMERIC(9,4);
DECLARE VARIABLE T2 NUMERIC(18,2);
DECLARE VARIABLE T3 NUMERIC(18,2);
DECLARE VARIABLE T4 NUMERIC(18,2);
DECLARE VARIABLE T5 NUMERIC(18,2);
BEGIN
  COMMISSION_RATE = 0;
  COMMISSION_AMT = 0;
  SELECT COUNT(*) FROM POLICYDAT
   WHERE UPPER(TRIM(CARRIERNAME)) = UPPER(TRIM(:CARRIER_NAME))
     AND UPPER(TRIM(POLNAME)) = UPPER(TRIM(:POLICY_NAME))
    INTO :N;
  IF (N > 1) THEN
    EXCEPTION E_COMMISSION_SETUP 'The commission setup has multiple rows for carrier "'
      || COALESCE(:CARRIER_NAME, '') || '" and policy "' || COALESCE(:POLICY_NAME, '') || '".';
  IF (N = 1) THEN
  BEGIN
    SELECT COALESCE(NUMNEWTIERS, 1), NEWTIER1PCT, NEWTIER2PCT, NEWTIER3PCT, NEWTIER4PCT, NEWTIER5PCT,
           NEWTIER2THRESH, NEWTIER3THRESH, NEWTIER4THRESH, NEWTIER5THRESH
      FROM POLICYDAT
     WHERE UPPER(TRIM(CARRIERNAME)) = UPPER(TRIM(:CARRIER_NAME))
       AND UPPER(TRIM(POLNAME)) = UPPER(TRIM(:POLICY_NAME))
      INTO :NUM_TIERS, :RATE, :P2, :P3, :P4, :P5, :T2, :T3, :T4, :T5;
%(tiers)s
    COMMISSION_RATE = COALESCE(RATE, 0);
    COMMISSION_AMT = ROUND(COALESCE(:PREMIUM_CHANGE, 0) * COMMISSION_RATE, 2);
  END
  SUSPEND;
END""" % {"tiers": TIERS}))

# Per-line count procedures: (procedure, table, column prefix).
COUNT_PROCS = [
    ("P_AUTOPOLCOUNTS_UPDATE", "DETA", "SAUTO"),
    ("P_BOATPOLCOUNTS_UPDATE", "DETB", "SBOAT"),
    ("P_COMMPOLCOUNTS_UPDATE", "DETC", "SCOM"),
    ("P_EQUAKEPOLCOUNTS_UPDATE", "DETEQ", "SQUAKE"),
    ("P_FIREPOLCOUNTS_UPDATE", "DETF", "SFIRE"),
    ("P_FLDPOLCOUNTS_UPDATE", "DETFLD", "SFLOOD"),
    ("P_HEALTHPOLCOUNTS_UPDATE", "DETHLTH", "SHEALTH"),
    ("P_LIFEPOLCOUNTS_UPDATE", "DETL", "SLIFE"),
    ("P_SURPPOLCOUNTS_UPDATE", "DETS", "SSURP"),
    ("P_UMBRPOLCOUNTS_UPDATE", "DETU", "SUMB"),
    ("P_WCPOLCOUNTS_UPDATE", "DETW", "SWORK"),
    ("P_FINPOLCOUNTS_UPDATE", "DETINVEST", "SFIN"),
]


def count_proc(name, table, prefix):
    if table == "DETA":
        # The account screen shows vehicles for the auto line; a vehicle
        # without a status of its own counts with its policy's status.
        src = ("SELECT COUNT(*) FROM DETA_AUTOS V JOIN DETA P ON P.PK_ID = V.FK_ID"
               " WHERE P.FK_ID = :ACCOUNT_KEY AND P.STATUS IN ('A', 'I', 'P')"
               " AND COALESCE(NULLIF(TRIM(V.STATUS), ''), P.STATUS) = '%s'")
    else:
        src = ("SELECT COUNT(*) FROM " + table +
               " WHERE FK_ID = :ACCOUNT_KEY AND STATUS = '%s'")
    body = ["CREATE PROCEDURE %s (ACCOUNT_KEY D_KEY_FOREIGN)" % name,
            "AS",
            "DECLARE VARIABLE N_A INTEGER;",
            "DECLARE VARIABLE N_P INTEGER;",
            "DECLARE VARIABLE N_I INTEGER;",
            "DECLARE VARIABLE T_A VARCHAR(3);",
            "DECLARE VARIABLE T_P VARCHAR(3);",
            "DECLARE VARIABLE T_I VARCHAR(3);",
            "BEGIN"]
    for st in "API":
        body.append("  %s INTO :N_%s;" % (src % st, st))
    # A line without policies of a status keeps an empty counter (the
    # coverage-gap queries test for empty), otherwise the count as text.
    # Counts are written only when they change, so a save that changes no
    # count leaves the account row (and the change log) alone.
    for st in "API":
        body.append("  T_%s = IIF(N_%s = 0, '', CAST(N_%s AS VARCHAR(3)));" % (st, st, st))
    body.append("  UPDATE HOUSEHOLD")
    body.append("     SET %sA = :T_A, %sP = :T_P, %sI = :T_I" % (prefix, prefix, prefix))
    body.append("   WHERE PK_ID = :ACCOUNT_KEY")
    body.append("     AND (%sA IS DISTINCT FROM :T_A" % prefix)
    body.append("       OR %sP IS DISTINCT FROM :T_P" % prefix)
    body.append("       OR %sI IS DISTINCT FROM :T_I);" % prefix)
    body.append("END")
    privs = {"HOUSEHOLD": ["UPDATE", "SELECT"], table: ["SELECT"]}
    if table == "DETA":
        privs["DETA_AUTOS"] = ["SELECT"]
    return (name, privs, "\n".join(body))


# --------------------------------------------------------------------------
# The policy summary view in its older form; an upgrade step drops it and
# creates the current one, so nothing else may depend on it.
# --------------------------------------------------------------------------

def ann(prem, period):
    return ("IIF(COALESCE(%s, 0) = 0, 0, CAST(%s * 12 / %s AS NUMERIC(18,2)))"
            % (period, prem, period))


def nz(expr):
    return "COALESCE(%s, '')" % expr


def view_branch(lob, table, polkind, risk, covg, lenders, auto=False, fin=False):
    t = table
    if lenders == "L1+L2":
        lend = "%s.LENDER1_NAME, %s.LENDER1_LOAN_NUMBER, %s.LENDER2_NAME, %s.LENDER2_LOAN_NUMBER" % (t, t, t, t)
    elif lenders == "L1":
        lend = "%s.LENDER1_NAME, %s.LENDER1_LOAN_NUMBER, '', ''" % (t, t)
    else:
        lend = "'N/A', 'N/A', 'N/A', 'N/A'"
    if fin:
        return ("SELECT %s.FK_ID, %s.STATUS, '%s', '_', %s, %s.CONTRACT_NUM, CAST(NULL AS DATE), CAST(NULL AS DATE),"
                " CAST(NULL AS DATE), 'No', %s.DATE_OPEN, %s.DATE_CLOSED, %s, %s, %s.PRODUCTPROVIDER, 'N/A',"
                " %s.PRODUCER, CAST(NULL AS NUMERIC(18,2)), CAST(NULL AS SMALLINT), CAST(NULL AS NUMERIC(18,2)), %s"
                " FROM %s" % (t, t, lob, polkind, t, t, t, risk, covg, t, t, lend, t))
    if auto:
        return ("SELECT DETA.FK_ID, DETA.STATUS, 'Auto', COALESCE(DETA_AUTOS.STATUS, '?'), DETA_AUTOS.SPECVEH,"
                " DETA.POLNUM, DETA_AUTOS.EFFECTIVE, DETA.EFFECTIVE, DETA.RENEWAL,"
                " IIF(DETA.AUTO_RENEW_DEFEAT = 'Y', 'No', 'Yes'), DETA_AUTOS.INCEPTION, DETA_AUTOS.CANCEL,"
                " %s, %s, DETA.CARRIER, DETA.BROKERNAME, DETA.PRODUCER, DETA_AUTOS.PREMIUM, DETA.POLPERIOD,"
                " %s, DETA_AUTOS.LENDER1_NAME, DETA_AUTOS.LENDER1_LOAN_NUMBER, '', ''"
                " FROM DETA LEFT OUTER JOIN DETA_AUTOS ON DETA_AUTOS.FK_ID = DETA.PK_ID"
                % (risk, covg, ann("DETA_AUTOS.PREMIUM", "DETA.POLPERIOD")))
    return ("SELECT %(t)s.FK_ID, %(t)s.STATUS, '%(lob)s', '_', %(polkind)s, %(t)s.POLNUM, %(t)s.EFFECTIVE,"
            " %(t)s.EFFECTIVE, %(t)s.RENEWAL, IIF(%(t)s.AUTO_RENEW_DEFEAT = 'Y', 'No', 'Yes'), %(t)s.INCEPTION,"
            " %(t)s.CANCEL, %(risk)s, %(covg)s, %(t)s.CARRIER, %(t)s.BROKERNAME, %(t)s.PRODUCER, %(t)s.PREMIUM,"
            " %(t)s.POLPERIOD, %(ann)s, %(lend)s FROM %(t)s"
            % {"t": t, "lob": lob, "polkind": polkind, "risk": risk, "covg": covg,
               "ann": ann(t + ".PREMIUM", t + ".POLPERIOD"), "lend": lend})


def policy_summary_view():
    branches = [
        view_branch("Auto", "DETA", None,
                    "COALESCE(CAST(DETA_AUTOS.CARYEAR AS VARCHAR(11)), '') || ' ' || COALESCE(DETA_AUTOS.VEHMAKE, 'Make?')"
                    " || ' ' || COALESCE(DETA_AUTOS.VEHMODEL, '?') || '  VIN: ' || COALESCE(DETA_AUTOS.VIN, 'Missing')",
                    "' BI: ' || COALESCE(DETA_AUTOS.BI, '') || '  PD: ' || COALESCE(DETA_AUTOS.PD, ' ')"
                    " || '  UM: ' || COALESCE(DETA_AUTOS.UM, ' ') || ' UIM: ' || COALESCE(DETA_AUTOS.UIM, ' ')"
                    " || '  UMPD: ' || COALESCE(DETA_AUTOS.UMPD, '') || '  Comp: ' || COALESCE(TRIM(DETA_AUTOS.COMP), '')"
                    " || '   Coll: ' || COALESCE(DETA_AUTOS.COLL, '')",
                    "L1", auto=True),
        view_branch("Boat", "DETB", "DETB.BOATTYPE",
                    "COALESCE(CAST(DETB.HULL_YEAR AS VARCHAR(11)), '') || ' ' || COALESCE(DETB.HULL_LENGTH, '')"
                    " || '` ' || COALESCE(DETB.HULL_MAKE, '')",
                    "'Boat Damage: ' || DETB.TOTAL_VALUE || '  Liability: ' || DETB.LIABILITY", "L1"),
        view_branch("Fire", "DETF", "DETF.POLTYPE", "DETF.ADDRESS1",
                    "'Dwelling: ' || COALESCE(CAST(DETF.DWELLAMT AS VARCHAR(20)), '')"
                    " || ', Pers. Prop: ' || COALESCE(CAST(DETF.PERSPROP AS VARCHAR(20)), '')"
                    " || ', Sep. Struc: ' || COALESCE(CAST(DETF.SEPSTRUC AS VARCHAR(20)), '')"
                    " || ', Liability: ' || COALESCE(DETF.LIABILITY, '')", "L1+L2"),
        view_branch("Earthquake", "DETEQ", "DETEQ.POLTYPE", "DETEQ.ADDRESS1",
                    "'Deduct: ' || DETEQ.DEDUCTIBLE", "L1+L2"),
        view_branch("Inland Marine", "DETFLTR", "'N/A'", "'See policy details.'",
                    "'Deduct: ' || DETFLTR.DEDUCTIBLE", "L1+L2"),
        view_branch("Umbrella", "DETU", "DETU.POLTYPE", "'Increased Liab.'",
                    "'Limit: ' || DETU.LIABILITY", "N/A"),
        view_branch("Life", "DETL", "DETL.POLICYTYPE", "DETL.FIRSTNAME || ' ' || DETL.LASTNAME",
                    "'Face: ' || DETL.AMTOFINS", "N/A"),
        # Older form: the commercial coverage shows building and contents only.
        view_branch("Commercial", "DETC", "DETC.POLTYPENAME", "DETC.DBA || ' - ' || DETC.ADDRESS1",
                    "IIF(DETC.BUILDING > 0, 'Bldg: ' || DETC.BUILDING, '')"
                    " || '  ' || IIF(DETC.CONT_AMT > 0, 'Cont: ' || DETC.CONT_AMT, '')", "L1+L2"),
        view_branch("WorkComp", "DETW", "DETW.POLICYNAME", "DETW.DBA || ' - ' || DETW.ADDRESS1",
                    "'See policy for coverage details.'", "N/A"),
        view_branch("Health", "DETHLTH", "DETHLTH.POLICYNAME", "DETHLTH.INSDNAME",
                    "'Group: ' || DETHLTH.GROUPNAME", "N/A"),
        view_branch("Flood", "DETFLD", "DETFLD.POLICYNAME", "DETFLD.ADDRESS1",
                    "'Bldg: ' || DETFLD.BLDGCOVG || ' / Cont: ' || DETFLD.CONTCOVG", "L1+L2"),
        view_branch("Misc/Surplus ", "DETS", "DETS.POLICYTYPE || ' - ' || DETS.POLICYNAME",
                    "COALESCE(DETS.COVERAGE_1, '') || ' ' || COALESCE(DETS.COVERAGE_2, '')",
                    "DETS.COVERAGE_1 || ': ' || COALESCE(CAST(DETS.COVERAGE_1_AMOUNT AS VARCHAR(20)), '')"
                    " || ' ' || DETS.COVERAGE_2 || ': ' || COALESCE(CAST(DETS.COVERAGE_2_AMOUNT AS VARCHAR(20)), '')",
                    "L1+L2"),
        view_branch("Financial", "DETINVEST", "DETINVEST.PRODUCTTYPE", "'Tol: ' || DETINVEST.RISKTOLERANCE",
                    "'Face: ' || CAST(DETINVEST.FUNDVALUE AS NUMERIC(9,0))", "N/A", fin=True),
    ]
    cols = ("FK_ID, STAT, LOB, VEH_STAT, POLKIND, POLNUM, EFFECTIVE, POLICYEFFDATE, RENEWAL, AUTO_RENEW,"
            " INCEPTION, CANCEL, RISK, COVG, CARRIER, BROKER, PRODUCER, PREMIUM, POLPERIOD, ANN_PREMIUM,"
            " LENDER1, LENDER1_LOAN_NO, LENDER2, LENDER2_LOAN_NO")
    return ("CREATE VIEW VIEW_POLICY_SUMMARY (" + cols + ") AS\n" +
            "\nUNION\n".join(branches) + ";")


# The fees of every line in one list, for the fee reports.
FEE_LINES = [("DETA", "Auto"), ("DETB", "Boat"), ("DETC", "Commercial"), ("DETEQ", "Earthquake"),
             ("DETF", "Fire"), ("DETFLD", "Flood"), ("DETHLTH", "Health"), ("DETL", "Life"),
             ("DETS", "Surplus"), ("DETU", "Umbrella"), ("DETW", "WorkComp"), ("DETINVEST", "Financial")]


def fee_view():
    branches = []
    for table, word in FEE_LINES:
        num = "P.CONTRACT_NUM" if table == "DETINVEST" else "P.POLNUM"
        ren = "CAST(NULL AS DATE)" if table == "DETINVEST" else "P.RENEWAL"
        branches.append(
            "SELECT F.PK_ID, P.FK_ID, F.FK_ID, F.PRODUCER, F.POSTED, F.ENTER_DATE, F.POST_DATE, '%s',"
            " H.LASTNAME, H.FIRSTNAME, %s, %s, F.FEE_TYPE, F.AMOUNT, F.COMMISSION, F.RECURRING, F.RETAINED"
            " FROM %s_FEES F JOIN %s P ON P.PK_ID = F.FK_ID LEFT JOIN HOUSEHOLD H ON H.PK_ID = P.FK_ID"
            % (word, num, ren, table, table))
    return ("CREATE VIEW VIEW_FEES (FEE_ID, FK_ID, POLICY_ID, PRODUCER, POSTED, ENTER_DATE, POST_DATE,"
            " POLTYPE, LASTNAME, FIRSTNAME, POLNUM, RENEWAL, FEE_TYPE, AMOUNT, COMMISSION, RECURRING,"
            " RETAINED) AS\n" + "\nUNION ALL\n".join(branches) + ";")


# --------------------------------------------------------------------------
# Seed rows
# --------------------------------------------------------------------------

SEEDS = []
for i in range(1, 6):
    SEEDS.append("INSERT INTO USERDEFINEDCAPTIONS (FIELDNAME, CAPTION) VALUES ('bUser%d', 'User Defined Check %d');" % (i, i))
for i in range(1, 6):
    SEEDS.append("INSERT INTO USERDEFINEDCAPTIONS (FIELDNAME, CAPTION) VALUES ('sUser%d', 'User Defined Text %d');" % (i, i))
for pt in ("Auto", "Boat", "Commercial", "Earthquake", "Fire", "Flood", "Health", "Life",
           "Surplus", "Umbrella", "Work Comp", "Financial"):
    SEEDS.append("INSERT INTO USERDEFINEDPOLICYCAPTIONS (POLTYPE) VALUES ('%s');" % pt)


# --------------------------------------------------------------------------
# Writer
# --------------------------------------------------------------------------

def _add_text_domains():
    """Declares every D_STR_nnn domain that a column uses."""
    texts = next(d for t, d in DOMAINS if t.startswith("Texts"))
    have = {n for n, _ in texts}
    used = set()
    for t in all_tables():
        for _, dtype in t.cols:
            m = re.match(r"(D_STR_(\d+))\b", dtype)
            if m:
                used.add((m.group(1), int(m.group(2))))
    for name, n in used:
        if name not in have:
            texts.append((name, "VARCHAR(%d)" % n))
    texts.sort(key=lambda nd: (not nd[0].startswith("D_STR_"),
                               int(re.sub(r"\D", "", nd[0]) or 0), nd[0]))


def all_tables():
    for _, ts in GROUPS:
        for t in ts:
            yield t


def log_value(expr, dtype):
    kind, n = domain_kind(dtype.split()[0])
    if kind == "str":
        return expr if n <= 4000 else "SUBSTRING(%s FROM 1 FOR 4000)" % expr
    if kind == "blobtext":
        return "SUBSTRING(%s FROM 1 FOR 4000)" % expr
    if kind == "bin":
        return None
    return "CAST(%s AS VARCHAR(40))" % expr


def log_trigger(t):
    key = t.key
    lines = [
        "CREATE TRIGGER LOG_%s FOR %s" % (t.name, t.name),
        "ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10",
        "AS",
        "DECLARE VARIABLE LOG_ID BIGINT;",
        "DECLARE VARIABLE STAMP VARCHAR(30);",
        "BEGIN",
        "  /* The writer is the user code in front of '@' of a fresh stamp;",
        "     a write that did not renew the stamp is credited to the login. */",
        "  IF (DELETING) THEN STAMP = OLD.USER_FOR_LOGGING;",
        "  ELSE IF (INSERTING OR NEW.USER_FOR_LOGGING IS DISTINCT FROM OLD.USER_FOR_LOGGING) THEN",
        "    STAMP = NEW.USER_FOR_LOGGING;",
        "  IF (POSITION('@' IN STAMP) > 0) THEN STAMP = LEFT(STAMP, POSITION('@' IN STAMP) - 1);",
        "  LOG_ID = NEXT VALUE FOR GEN_IBE$LOG_TABLES_ID;",
        "  INSERT INTO IBE$LOG_TABLES (ID, TABLE_NAME, OPERATION, DATE_TIME, USER_NAME, KEY_VALUE)",
        "  VALUES (:LOG_ID, '%s', IIF(INSERTING, 'INSERT', IIF(UPDATING, 'UPDATE', 'DELETE')),"
        % t.name,
        "          CURRENT_TIMESTAMP, COALESCE(NULLIF(TRIM(:STAMP), ''), CURRENT_USER),",
        "          CAST(COALESCE(NEW.%s, OLD.%s) AS VARCHAR(40)));" % (key, key),
        "  /* OLD reads as null while inserting and NEW while deleting, so one",
        "     test per column covers all three operations. */",
    ]
    for name, dtype in t.cols:
        # The stamp itself is the entry's writer; a password hash has no
        # business in a history that every user may read.
        if name in ("USER_FOR_LOGGING", "PW"):
            continue
        o = log_value("OLD." + name, dtype)
        n = log_value("NEW." + name, dtype)
        if o is None:
            continue
        lines.append("  IF (NEW.%s IS DISTINCT FROM OLD.%s) THEN" % (name, name))
        lines.append("    INSERT INTO IBE$LOG_FIELDS (LOG_TABLES_ID, FIELD_NAME, OLD_VALUE, NEW_VALUE)"
                     " VALUES (:LOG_ID, '%s', %s, %s);" % (name, o, n))
    lines.append("END^")
    return "\n".join(lines)


def main():
    _apply_changes()
    _add_text_domains()
    tables = list(all_tables())
    by_name = {t.name: t for t in tables}
    for t in tables:
        if t.parent and t.parent not in by_name:
            raise SystemExit("unknown parent %s of %s" % (t.parent, t.name))

    out = []
    w = out.append
    w("""/*
 * Base schema of the agency database: every table, domain, generator, view,
 * procedure and role as the installer creates them, before the ordered
 * upgrade steps that the main program applies at each start. Objects that an
 * upgrade step creates are absent here; objects a step changes stand in the
 * form the step expects to find.
 *
 * Generated by schema/make_base.py; edit that script and run it again.
 *
 * Character set: the database and every connection use UTF8. A character
 * that older data names by its Windows code-page number is stored as the
 * same character in Unicode: 146 as U+2019 (typed apostrophe), 187 as U+00BB
 * (prefix of a hidden policy number), 151 as U+2014.
 *
 * Scrambled values (the byte scrambler of the settings store; columns of the
 * D_SCRAMBLED_* domains: member identity and licence numbers, agency profile
 * items of CONFIG): the scrambled bytes are stored one character per byte,
 * the byte of value v as the character of code v (U+0000..U+00FF, that is
 * Latin-1 decoding), so every byte value 0..255 survives the round trip and
 * a column of n characters holds n bytes.
 * The stored text's first character has a code of 127 or more exactly when
 * its first byte has, which tells scrambled values from older clear ones.
 * Clients must bind these values as counted text (U+0000 may occur).
 *
 * Run with isql (statements end with ';', procedures and triggers are
 * wrapped in SET TERM) on a database created with DEFAULT CHARACTER SET UTF8.
 */
""")

    w("/* Roles of the database; the program's own login Z3URER is created by the")
    w("   set-up tool and receives its rights below. */")
    w("CREATE ROLE FULL_ACCESS_USER;")
    w("CREATE ROLE READ_ONLY;")
    w("")

    for title, doms in DOMAINS:
        w("/* Domains: %s */" % title)
        for name, d in doms:
            w("CREATE DOMAIN %s AS %s;" % (name, d))
        w("")

    w("/* Change log: one entry per written row of a stamped table, one field row")
    w("   per changed column; the policy rules read the premium changes from it. */")
    w("""CREATE TABLE IBE$LOG_TABLES (
  ID D_KEY_PRIMARY NOT NULL,
  TABLE_NAME D_STR_050 NOT NULL,
  OPERATION D_STR_010 NOT NULL,
  DATE_TIME D_TIMESTAMP NOT NULL,
  USER_NAME D_STR_030,
  KEY_VALUE D_STR_040,
  CONSTRAINT PK_IBE$LOG_TABLES PRIMARY KEY (ID)
);
CREATE TABLE IBE$LOG_FIELDS (
  ID D_KEY_PRIMARY NOT NULL,
  LOG_TABLES_ID D_KEY_FOREIGN NOT NULL,
  FIELD_NAME D_STR_050 NOT NULL,
  OLD_VALUE D_STR_4000,
  NEW_VALUE D_STR_4000,
  CONSTRAINT PK_IBE$LOG_FIELDS PRIMARY KEY (ID)
);
CREATE SEQUENCE GEN_IBE$LOG_TABLES_ID;
CREATE SEQUENCE GEN_IBE$LOG_FIELDS_ID;
CREATE INDEX IDX_IBE$LOG_TABLES_NAME_USER ON IBE$LOG_TABLES (TABLE_NAME, USER_NAME);
CREATE INDEX IDX_IBE$LOG_FIELDS_LOG ON IBE$LOG_FIELDS (LOG_TABLES_ID);
""")
    for comment, ts in GROUPS:
        w("/* %s */" % comment)
        for t in ts:
            body = ["  %s %s" % (n, d) for n, d in t.cols]
            body.append("  CONSTRAINT PK_%s PRIMARY KEY (%s)" % (t.name, t.key))
            w("CREATE TABLE %s (\n%s\n);" % (t.name, ",\n".join(body)))
            if t.gen:
                w("CREATE SEQUENCE %s;" % t.gen)
            if t.parent:
                w("CREATE INDEX IDX_%s_FK ON %s (%s);" % (t.name, t.name, t.parent_col)
                  if len("IDX_%s_FK" % t.name) <= 31 else
                  "CREATE INDEX IDX_%s ON %s (%s);" % (t.name[:27], t.name, t.parent_col))
            for iname, icols in t.uniques:
                if icols.startswith("COMPUTED BY"):
                    w("CREATE UNIQUE INDEX %s ON %s %s;" % (iname, t.name, icols))
                else:
                    w("CREATE UNIQUE INDEX %s ON %s (%s);" % (iname, t.name, icols))
            for iname, icols in t.indexes:
                w("CREATE INDEX %s ON %s (%s);" % (iname, t.name, icols))
            w("")

    w("/* The policy summary in its older form (an upgrade step replaces it). */")
    w(policy_summary_view())
    w("")
    w(fee_view())
    w("")
    w("/* Certificate holders and lenders in one list, for picking a holder. */")
    w("""CREATE VIEW VIEW_CERTIFICATEHOLDERS (NAME, ADDRESS1, ADDRESS2, ADDRESS3, ADDRESS4, PHONE, FAX, EMAIL) AS
SELECT CERTHOLDER, ADDRESS1, ADDRESS2, ADDRESS3, ADDRESS4, PHONE, FAX, EMAIL FROM CERTHOLDERS
UNION
SELECT LIENHOLDER, ADDRESS1, ADDRESS2, ADDRESS3, ADDRESS4, PHONE, FAX, EMAIL FROM LOOKUPLIENHOLDER;""")
    w("")
    w("/* Invoice numbers: handed out by the database when an invoice is stored. */")
    w("CREATE SEQUENCE GEN_INVOICE_NO;")
    w("CREATE EXCEPTION E_COMMISSION_SETUP 'The commission setup is inconsistent.';")
    w("")

    w("/* Keys, change log and removal of child rows. */")
    w("SET TERM ^ ;")
    w("""CREATE TRIGGER BI_IBE$LOG_FIELDS FOR IBE$LOG_FIELDS
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_IBE$LOG_FIELDS_ID;
END^""")
    for t in tables:
        if t.gen:
            w("CREATE TRIGGER BI_%s FOR %s\nACTIVE BEFORE INSERT POSITION 0\nAS\nBEGIN\n"
              "  IF (NEW.%s IS NULL) THEN NEW.%s = NEXT VALUE FOR %s;\nEND^"
              % (t.name, t.name, t.key, t.key, t.gen))
    for t in tables:
        if t.logged():
            w(log_trigger(t))
    children = {}
    for t in tables:
        if t.parent:
            children.setdefault(t.parent, []).append(t)
    for parent in [t.name for t in tables if t.name in children]:
        pt = by_name[parent]
        lines = ["CREATE TRIGGER PURGE_%s FOR %s" % (parent, parent),
                 "ACTIVE AFTER DELETE POSITION 20",
                 "AS",
                 "BEGIN",
                 "  /* A deleted row takes its dependent rows with it. */"]
        for c in children[parent]:
            lines.append("  DELETE FROM %s WHERE %s = OLD.%s;" % (c.name, c.parent_col, pt.key))
        lines.append("END^")
        w("\n".join(lines))
    w("")

    w("""CREATE TRIGGER INVOICE_HEADER_NUMBER FOR INVOICE_HEADER
ACTIVE BEFORE INSERT POSITION 5
AS
DECLARE VARIABLE LOG_KEY BIGINT;
DECLARE VARIABLE NUMBER BIGINT;
BEGIN
  /* A number given back by an abandoned print is used again first (the
     lowest one); otherwise the next new number. Its pool row follows. */
  IF (NEW.INVOICE_NO IS NULL) THEN
  BEGIN
    LOG_KEY = NULL;
    SELECT FIRST 1 PK_ID, INV_NUMBER FROM INVOICE_LOG
     WHERE STATUS = 'AVAILABLE'
     ORDER BY INV_NUMBER
      INTO :LOG_KEY, :NUMBER;
    IF (LOG_KEY IS NOT NULL) THEN
    BEGIN
      UPDATE INVOICE_LOG
         SET FK_ID = NEW.PK_ID, STATUS = 'USED', REASON = NULL, LOGDATE = CURRENT_DATE
       WHERE PK_ID = :LOG_KEY;
      NEW.INVOICE_NO = NUMBER;
    END
    ELSE
    BEGIN
      NEW.INVOICE_NO = NEXT VALUE FOR GEN_INVOICE_NO;
      INSERT INTO INVOICE_LOG (FK_ID, INV_NUMBER, STATUS, GEN_DATE, LOGDATE)
      VALUES (NEW.PK_ID, NEW.INVOICE_NO, 'USED', CURRENT_DATE, CURRENT_DATE);
    END
  END
END^""")
    w("")
    w("/* Procedures the program calls. */")
    for name, table, privs, body in [(p[0], p[1], p[2], p[3]) for p in PROCEDURES]:
        w(body + "^")
    procs = [(p[0], {p[1]: p[2] + ["SELECT"]}) for p in PROCEDURES]
    for name, table, prefix in COUNT_PROCS:
        n, privs, body = count_proc(name, table, prefix)
        w(body + "^")
        procs.append((n, privs))
    w("SET TERM ; ^")
    w("")

    w("/* Rights of the routines themselves, so they work for every caller. */")
    w("GRANT USAGE ON SEQUENCE GEN_INVOICE_NO TO TRIGGER INVOICE_HEADER_NUMBER;")
    w("GRANT SELECT, INSERT, UPDATE ON INVOICE_LOG TO TRIGGER INVOICE_HEADER_NUMBER;")
    w("GRANT USAGE ON EXCEPTION E_COMMISSION_SETUP TO PROCEDURE GETCOMMISSIONAMT;")
    w("GRANT USAGE ON SEQUENCE GEN_IBE$LOG_FIELDS_ID TO TRIGGER BI_IBE$LOG_FIELDS;")
    for t in tables:
        if t.gen:
            w("GRANT USAGE ON SEQUENCE %s TO TRIGGER BI_%s;" % (t.gen, t.name))
        if t.logged():
            w("GRANT USAGE ON SEQUENCE GEN_IBE$LOG_TABLES_ID TO TRIGGER LOG_%s;" % t.name)
            w("GRANT INSERT ON IBE$LOG_TABLES TO TRIGGER LOG_%s;" % t.name)
            w("GRANT INSERT ON IBE$LOG_FIELDS TO TRIGGER LOG_%s;" % t.name)
    for parent, cs in children.items():
        for c in cs:
            w("GRANT SELECT, DELETE ON %s TO TRIGGER PURGE_%s;" % (c.name, parent))
    for name, privs in procs:
        for tbl, ps in privs.items():
            w("GRANT %s ON %s TO PROCEDURE %s;" % (", ".join(sorted(set(ps))), tbl, name))
    w("")

    w("/* Rights of the roles and of the program login. */")
    rel = ["IBE$LOG_TABLES", "IBE$LOG_FIELDS"] + [t.name for t in tables]
    for r in rel:
        w("GRANT ALL ON %s TO FULL_ACCESS_USER;" % r)
        w("GRANT SELECT, REFERENCES ON %s TO READ_ONLY;" % r)
        w("GRANT DELETE, INSERT, REFERENCES, SELECT, UPDATE ON %s TO Z3URER;" % r)
    w("GRANT SELECT, UPDATE, DELETE, INSERT, REFERENCES ON VIEW_POLICY_SUMMARY TO FULL_ACCESS_USER;")
    w("GRANT SELECT, REFERENCES ON VIEW_POLICY_SUMMARY TO READ_ONLY;")
    w("GRANT SELECT, UPDATE, DELETE, INSERT, REFERENCES ON VIEW_POLICY_SUMMARY TO Z3URER;")
    w("GRANT SELECT, REFERENCES ON VIEW_FEES TO FULL_ACCESS_USER;")
    w("GRANT SELECT, REFERENCES ON VIEW_FEES TO READ_ONLY;")
    w("GRANT SELECT, REFERENCES ON VIEW_FEES TO Z3URER;")
    for role in ("FULL_ACCESS_USER", "READ_ONLY", "Z3URER"):
        w("GRANT SELECT, REFERENCES ON VIEW_CERTIFICATEHOLDERS TO %s;" % role)
    w("GRANT USAGE ON EXCEPTION E_COMMISSION_SETUP TO FULL_ACCESS_USER;")
    w("GRANT USAGE ON EXCEPTION E_COMMISSION_SETUP TO Z3URER;")
    gens = (["GEN_IBE$LOG_TABLES_ID", "GEN_IBE$LOG_FIELDS_ID", "GEN_INVOICE_NO"]
            + [t.gen for t in tables if t.gen])
    for g in gens:
        w("GRANT USAGE ON SEQUENCE %s TO FULL_ACCESS_USER;" % g)
        w("GRANT USAGE ON SEQUENCE %s TO Z3URER;" % g)
    for name, _ in procs:
        w("GRANT EXECUTE ON PROCEDURE %s TO FULL_ACCESS_USER;" % name)
        w("GRANT EXECUTE ON PROCEDURE %s TO Z3URER;" % name)
    w("")

    w("/* Rows the program edits but never creates. */")
    out.extend(SEEDS)
    w("")

    text = "\n".join(out)
    with open(OUT, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print("wrote %s: %d tables, %d procedures" % (OUT, len(tables), len(procs)))


if __name__ == "__main__":
    main()
