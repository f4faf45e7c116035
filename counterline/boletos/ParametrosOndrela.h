#pragma once
// The counter line's parameters: the keys it owns, the species lists of the two banks, the hour fields and
// the writes of its parameter screen (through the line's own writer, which checks the screen's code).
#include "admin/parametros/Parametros.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

namespace ondrela {

// Settings-file sections and keys of the bank files' folders.
inline const QString kSecaoBradesco = QStringLiteral("Ondrela");
inline const QString kPastaRemessaBradesco = QStringLiteral("Pasta dos Arquivos de Remessa");
inline const QString kPastaRetornoBradesco = QStringLiteral("Pasta dos Arquivos de Retorno");
inline const QString kSecaoItau = QStringLiteral("TAVORONEGOCIO");
inline const QString kPastaRemessaItau = QStringLiteral("Remessa ITAU");
inline const QString kPastaRetornoItau = QStringLiteral("Retorno ITAU");

inline const QString kLimitePadrao = QStringLiteral("Ondrela - LimitePadraoLancamentoRetroativo");
inline const QString kLimiteFilial = QStringLiteral("Ondrela - qtDiasLancamentoRetroativo");
inline const QString kValorMinimo = QStringLiteral("ONDRELA - Valor Minimo para gerar boleto");
inline const QString kValorMaximo = QStringLiteral("ONDRELA - Valor Maximo para gerar boleto");
inline const QString kBloqueioHora = QStringLiteral("ONDRELA - Bloqueio Geracao por Hora");
inline const QString kBloqueioData = QStringLiteral("ONDRELA - Bloqueio Geracao por Data Especifica");
inline const QString kLiberaBradesco = QStringLiteral("ONDRELA - Libera Impressao Boleto");
inline const QString kLiberaItau = QStringLiteral("TAVORO NEGOCIO ITAU - Libera Impressao Boleto");
// "ONDRELA - Bloqueio Geracao " followed by the weekday (0 Sunday .. 6 Saturday).
QString ChaveBloqueioDia(int diaDaSemana);

// One item of a species list: the text shown ("DM - Duplicata Mercantil") and its code.
struct Especie {
    QString texto;
    int codigo = 0;
};
const QVector<Especie> &EspeciesBradesco();
const QVector<Especie> &EspeciesItau();
// The abbreviation of an item: the text up to the blank before its first "-" ("REC" of "REC - Recibo").
QString SiglaDaEspecie(const QString &item);
// The item chosen on loading: the first whose text begins with the stored abbreviation, then the one whose
// code is the stored code (which overrides); -1 when none matches.
int EspecieCarregada(const QVector<Especie> &lista, const QString &sigla, int codigo);
// Bradesco's two-digit species code of an abbreviation (trimmed): DM 01 ... OU 99, anything else 01.
QString CodigoEspecieBradesco(const QString &sigla);

// An "hh:mm" field as saved: null when, with ":" removed and blanks trimmed, nothing is left; otherwise the
// text as typed.
QVariant HoraParaGravar(const QString &campo);
// A valid "hh:mm" of the 24-hour clock, or an empty field.
bool HoraValidaOuVazia(const QString &campo);

// ---- writes (each its own transaction unless one is open; a refusal throws with the server's reason)

// One value column of a key (the row of `vlInteiroALocalizar` for a keyed key), keeping the others.
void GravaParametro(const QString &nmParametro, const QString &dsParametro, const QVariant &vlInteiroALocalizar,
                    const QVariant &valor, TTipoParametro tipo);
// Every value column of a key's row: a branch's row is told by vlInteger, a blocked date's by dsParametro.
void SalvaParametro(const QString &nmParametro, const QString &dsParametro, const QVariant &vlTexto,
                    const QVariant &vlReal, const QVariant &vlInteger, const QVariant &vlData, bool vlBoolean,
                    const QVariant &vlMemo);
// Removes the blocked date's row.
void ExcluiDataBloqueada(const QDate &data);
// The default limit into every branch row (todas) or only those without expiry, in one transaction; each
// row written loses its expiry.
int AlteraLimiteDasFiliais(bool todas, int limitePadrao);

} // namespace ondrela
