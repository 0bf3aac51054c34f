#pragma once
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>
