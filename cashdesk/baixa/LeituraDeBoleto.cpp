#include "cashdesk/baixa/LeituraDeBoleto.h"

#include "core/db/Query.h"

#include <iterator>

namespace cashdesk {

namespace leituraBoleto {

const QString kNaoIdentificadoManual = QStringLiteral("O boleto não foi identificado! Pesquise a fatura manualmente.");
const QString kNaoIdentificado = QStringLiteral("O boleto não foi identificado! Não é possível baixar esta fatura.");

// Where each bank's 44-digit barcode carries the nosso número (positions counted from 1) and which boleto
// table holds it. Grafeno's own boletos ("310") carry it at the end of the free field, as the bank rules
// compose them; "247" keeps the older position.
struct BancoDoCodigo {
    const char *codigo;
    const char *tabela;
    int inicio;
    int tamanho;
};
const BancoDoCodigo kBancos[] = {
    {"001", "bbBoleto", 33, 10},  {"033", "sanBoleto", 33, 7},  {"237", "braBoleto", 26, 11},
    {"341", "itauBoleto", 23, 8}, {"310", "graBoleto", 34, 11}, {"247", "graBoleto", 26, 11},
};

bool SoDigitos(const QString &t)
{
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The digits without their leading zeros, as the tables' nosso números are compared.
QString SemZerosAEsquerda(const QString &digitos)
{
    int i = 0;
    while (i < digitos.size() && digitos[i] == QLatin1Char('0'))
        ++i;
    return digitos.mid(i);
}

// The contract, invoice reference and boleto of the boleto of `tabela` (one of the fixed names above)
// with that nosso número; false when there is none.
bool LeBoleto(const QString &tabela, const QString &nossoNumero, LeituraDeBoleto &leitura)
{
    db::Query q;
    q.setSQL(QStringLiteral("select C.idContrato, C.cdContrato, F.cdReferencia, B.idBoleto"
                            "  from %1 B"
                            "  join cntFatura F on F.idFatura = B.idFatura"
                            "  join cntContrato C on C.idContrato = F.idContrato"
                            " where ltrim(B.nnNossoNumero, '0') = :nn"
                            " order by B.idBoleto"
                            " limit 1")
                 .arg(tabela));
    q.bind(QStringLiteral("nn"), SemZerosAEsquerda(nossoNumero));
    q.open();
    if (q.isEmpty())
        return false;
    leitura.idContrato = q.fieldByName(QStringLiteral("idContrato")).asInteger();
    leitura.cdContrato = q.fieldByName(QStringLiteral("cdContrato")).asString().trimmed();
    leitura.cdReferencia = q.fieldByName(QStringLiteral("cdReferencia")).asString().trimmed();
    leitura.idBoleto = q.fieldByName(QStringLiteral("idBoleto")).asInteger();
    leitura.nnNossoNumero = nossoNumero;
    return true;
}

} // namespace leituraBoleto

bool LeCodBarrasBoleto(const QString &cdBarras, LeituraDeBoleto &leitura, QString &erro)
{
    leitura = LeituraDeBoleto();
    erro.clear();
    const leituraBoleto::BancoDoCodigo *banco = nullptr;
    if (cdBarras.size() == 44 && leituraBoleto::SoDigitos(cdBarras))
        for (const auto &b : leituraBoleto::kBancos)
            if (cdBarras.startsWith(QLatin1String(b.codigo)))
                banco = &b;
    if (!banco) {
        erro = leituraBoleto::kNaoIdentificadoManual;
        return false;
    }
    const QString nossoNumero = cdBarras.mid(banco->inicio - 1, banco->tamanho);
    if (!leituraBoleto::LeBoleto(QString::fromLatin1(banco->tabela), nossoNumero, leitura)) {
        leitura = LeituraDeBoleto();
        erro = leituraBoleto::kNaoIdentificado;
        return false;
    }
    return true;
}

bool LeLinhaDigitavel(const QString &Linha, LeituraDeBoleto &leitura, QString &erro)
{
    leitura = LeituraDeBoleto();
    erro.clear();
    QString digitos = Linha;
    digitos.remove(QLatin1Char('.')).remove(QLatin1Char(' '));
    if (!leituraBoleto::SoDigitos(digitos)) {
        erro = QStringLiteral("ERRO: A linha digitável deve conter somente números!");
        return false;
    }
    if (digitos.size() != 47) {
        erro = QStringLiteral("ERRO: A linha digitável deve ter 47 números!");
        return false;
    }
    // The boleto's free field as the line's three first fields carry it, without their check digits.
    const QString campoLivre = digitos.mid(4, 5) + digitos.mid(10, 10) + digitos.mid(21, 10);
    const QString cedente = campoLivre.left(6);
    const QString nossoNumero = campoLivre.mid(7, 3) + campoLivre.mid(11, 3) + campoLivre.mid(15, 9);

    db::Query q;
    q.setSQL(QStringLiteral("select idCedente from tbgCedente where trim(cdCedente) = :cedente limit 1"));
    q.bind(QStringLiteral("cedente"), cedente);
    q.open();
    if (q.isEmpty()) {
        erro = QStringLiteral("O cedente não foi identificado! Este boleto não pertence ao Vevev Marvento.");
        return false;
    }
    if (!leituraBoleto::LeBoleto(QStringLiteral("bltBoleto"), nossoNumero, leitura)) {
        leitura = LeituraDeBoleto();
        erro = leituraBoleto::kNaoIdentificado;
        return false;
    }
    return true;
}

} // namespace cashdesk
