#pragma once
// The save checks of the promotion registries and of a waiting-period range, in the screens' order: the
// first that fails gives its message and the field to focus. The server checks the same on every save.
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace promocoes {

struct Recusa {
    QString mensagem;
    QString campo;   // object name of the field to focus; empty: the focus stays
};

// A date typed "dd/mm/yyyy" (the masked edits' text); invalid for anything else or outside 1900..2100.
QDate LeData(const QString &texto);

struct PromocaoCarencia {
    QString nmPromocao;
    QString dtInicio, dtFinal;   // as typed
    bool flZeraCarencia = false;
    bool flZeraAdesao = false;
    bool flObrigatoria = false;
    bool flCarenciaReduzida = false;
    int nnQtdDias = 0;
};
std::optional<Recusa> ValidaPromocaoCarencia(const PromocaoCarencia &p);
// The day count written: the days of a reduced waiting period, null otherwise.
QVariant DiasDaPromocaoCarencia(const PromocaoCarencia &p);

struct PromocaoTipoVenda {
    QString dtInicio, dtFinal;
    int idTipoVenda = 0;   // 0: none chosen
    int QtdFaturaMinima = 0;
    int QtdFaturaMaxima = 0;
    bool flVerificaNaoEfetivado = false;
    int QtdFaturaMinimaNaoEfetivado = 0;
    bool flVerificaQtdPaga = false;
    int QtdFaturaMinimaPaga = 0;
    bool flTodasAsFiliais = false;
};
std::optional<Recusa> ValidaPromocaoTipoVenda(const PromocaoTipoVenda &p);
// The minimums written: each only while its box is checked, 0 otherwise.
int MinimaPagaGravada(const PromocaoTipoVenda &p);
int MinimaNaoEfetivadoGravada(const PromocaoTipoVenda &p);

struct PromocaoIndicouGanhou {
    QString nmPromocao;
    QString dtInicio, dtFinal;
    double vlPorcentagem = 0;
    int nnQtd = 0;
};
std::optional<Recusa> ValidaPromocaoIndicouGanhou(const PromocaoIndicouGanhou &p);

// A waiting-period day range of a promotion ("from", "to", the service-order type; 0 = none chosen).
std::optional<Recusa> ValidaPercentualCarencia(int qtDiasDe, int qtDiasAte, int idTipoOS);

} // namespace promocoes
