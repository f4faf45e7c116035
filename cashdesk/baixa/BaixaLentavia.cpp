/*
 * Builds the queries that show an optical order with its instalments, and settles chosen
 * instalments in schema dbOS. Settlement first resolves the cashier to the linked optical user,
 * because the procedure takes that id and not the cashier's own. For each instalment PreBaixa, the
 * procedure, PosBaixa and the commit run in that order; the row is then read back and handed to
 * Autenticar. Failures travel as std::runtime_error carrying the text to show, so a message
 * already headed ERRO has to pass the outer catch unchanged.
 */
#include "cashdesk/baixa/BaixaLentavia.h"

#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <stdexcept>

namespace cashdesk {

// The header's extern declaration gives this const pointer external linkage; without it the name
// would be local to this translation unit. The text has accents, so it is turned into a QString
// with fromUtf8.
const char *const kSemUsuarioLentavia =
    "Para efetuar a Baixa da Lentavia é preciso associar seu Usuário ao Usuário da Lentavia!";

namespace {

// toStdString encodes as UTF-8, which is what textoDoErroOtica decodes again, so accents survive
// the trip through the exception.
[[noreturn]] void falhaOtica(const QString &texto) { throw std::runtime_error(texto.toStdString()); }

QString textoDoErroOtica(const std::exception &e)
{
    // A database error gives its own message(); other exceptions have just what(), read as UTF-8.
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

} // namespace

QString SqlValorDevidoOS()
{
    // The order of the cases matters: an order without discount shows vlFatura even when paid, and
    // a paid instalment no longer looks at its due date. With vlFatura 100 and vlDesconto 10, an
    // unpaid instalment owes 90 up to and including the due date and 100 from the next day; once
    // paid it shows vlPago.
    return QStringLiteral("case when O.flsemDesconto then F.vlFatura"
                          " when F.dtPagamento is not null then F.vlPago"
                          " when F.dtVencimento >= cast(:hoje as date) then F.vlFatura - coalesce(F.vlDesconto, 0)"
                          " else F.vlFatura end");
}

QString SqlDadosOS()
{
    // The customer data typed on the order wins, and the customer record fills in just the columns
    // that are null there. The left joins keep the order listed when it has no customer or agency.
    return QStringLiteral("select O.idOS, O.cdOS, O.dtOS, A.nmAgencia,"
                          " coalesce(O.nmCliente, C.nmCliente) as nmCliente, coalesce(O.idCliente, C.idCliente) as idCliente,"
                          " coalesce(O.cdRG, C.cdRG) as cdRG, coalesce(O.cdCPF, C.cdCPF) as cdCPF,"
                          " coalesce(O.dsEndereco, C.dsEndereco) as dsEndereco, coalesce(O.cdFone1, C.cdFone1) as cdFone1"
                          " from dbOS.OS O"
                          " left join dbOS.Cliente C on O.idCliente = C.idCliente"
                          " left join dbOS.Agencia A on O.idAgencia = A.idAgencia"
                          " where O.idOS = :os");
}

QString SqlParcelasOS(bool pagas)
{
    // The value expression brings its own :hoje, so the caller binds it besides :os. The null
    // idAcordo is cast to integer to give the column a type. idFatura breaks ties between
    // instalments due on the same day.
    return QStringLiteral("select F.idFatura, F.cdReferencia, F.dtVencimento, F.dtPagamento, F.vlPago,"
                          " %1 as vlFatura, U.cdNick, U.nmUsuario as nmPessoa, null::integer as idAcordo"
                          " from dbOS.Fatura F"
                          " left join dbOS.tbgFormaPagamento FP on F.idFormaPagamento = FP.idFormaPagamento"
                          " left join dbOS.segUsuario U on F.idUsuario = U.idUsuario"
                          " join dbOS.OS O on F.idOS = O.idOS"
                          " left join dbOS.Cliente CL on O.idCliente = CL.idCliente"
                          " join dbOS.Agencia A on O.idAgencia = A.idAgencia"
                          " where F.dtPagamento is %2 and O.idOS = :os"
                          " order by F.dtVencimento, F.idFatura")
        .arg(SqlValorDevidoOS(), pagas ? QStringLiteral("not null") : QStringLiteral("null"));
}

AcordoOS VerificaAcordoOS(int idOS)
{
    // An agreement with several unpaid instalments joins to several rows; limit 1 reduces them to
    // one, taken from the highest idAcordo. An agreement whose instalments are all paid yields no
    // row, and ativo stays false.
    auto q = db::NovaQuery(QStringLiteral("select O.cdOS, to_char(A.dtAcordo, 'DD/MM/YYYY') as dtAcordo, A.dsAcordo, O.idOS"
                                          " from dbOS.OS O"
                                          " join dbOS.Acordo A on O.idOS = A.idOS"
                                          " join dbOS.FaturaAcordo FA on A.idAcordo = FA.idAcordo"
                                          " join dbOS.Fatura F on FA.idFatura = F.idFatura"
                                          " where F.dtPagamento is null and O.idOS = :os"
                                          " order by A.idAcordo desc limit 1"),
                           nullptr, {{QStringLiteral("os"), idOS}});
    AcordoOS a;
    if (!q->isEmpty()) {
        a.ativo = true;
        a.dtAcordo = q->fieldByName(QStringLiteral("dtAcordo")).asString().trimmed();
        a.dsAcordo = q->fieldByName(QStringLiteral("dsAcordo")).asString().trimmed();
    }
    return a;
}

int UsuarioLentaviaDe(int idUsuario)
{
    // The id given is matched against idPessoa. A user without a link and a user not found both
    // come out as 0, which the settlement refuses.
    return db::Volte(QStringLiteral("select coalesce(idUsuarioLentavia, 0) as id from segUsuario where idPessoa = :u"),
                     QStringLiteral("id"), {{QStringLiteral("u"), idUsuario}}, 0)
        .toInt();
}

void BaixaParcelasOSLentavia(const TSessaoUsuario &sessao, ParticipanteDaBaixa &frame,
                             const QList<FaturaMarcada> &parcelas, QList<int> &baixadas)
{
    db::Connection &conexao = *db::mainConnection();
    for (const FaturaMarcada &p : parcelas) {
        QDateTime dtPago;
        // The transaction lives inside this try, so it has already been undone when the outer
        // catch builds the message.
        try {
            db::Transaction tr(conexao);
            // One reading of the server's clock serves PreBaixa, PosBaixa and Autenticar, so the
            // three agree on the moment of payment.
            dtPago = sessao.DataServidor();
            QString erro;
            if (!frame.PreBaixa(p.idFatura, dtPago, erro))
                falhaOtica(QStringLiteral("ERRO ao iniciar a baixa da fatura: \n\n") + erro);
            const int usuario = UsuarioLentaviaDe(sessao.idUsuario);
            if (usuario <= 0)
                falhaOtica(QStringLiteral("ERRO ao baixar a fatura: \n\n") + QString::fromUtf8(kSemUsuarioLentavia));
            try {
                db::executaProc(QStringLiteral("SPBaixaFaturaOSLentavia"),
                                {{QStringLiteral("idFatura"), p.idFatura},
                                 {QStringLiteral("vlFatura"), p.vlFatura.paraVariant()},
                                 {QStringLiteral("idUsuarioLentavia"), usuario},
                                 {QStringLiteral("idAgenciaBaixa"), QVariant()},
                                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}});
            } catch (const std::exception &e) {
                // Wrapped here so that the outer catch recognises the heading and does not add it
                // twice.
                falhaOtica(QStringLiteral("ERRO ao baixar a fatura: \n\n") + textoDoErroOtica(e));
            }
            if (!frame.PosBaixa(p.idFatura, dtPago, erro))
                falhaOtica(QStringLiteral("ERRO ao finalizar a baixa da fatura: \n\n") + erro);
            tr.commit();
        } catch (const std::exception &e) {
            const QString texto = textoDoErroOtica(e);
            // Texts raised by the steps above already begin with "ERRO " and go on as they are;
            // anything else, such as a failure of the commit, gets the heading here.
            if (texto.startsWith(QLatin1String("ERRO ")))
                falhaOtica(texto);
            falhaOtica(QStringLiteral("ERRO ao baixar a fatura: \n\n") + texto);
        }
        // Recorded right after the commit and before the check below, because from here on nothing
        // can be rolled back.
        baixadas << p.idFatura;
        const int pagas = db::Volte(QStringLiteral("select count(idFatura) as qtd from dbOS.Fatura"
                                                   " where idFatura = :f and dtPagamento is not null"),
                                    QStringLiteral("qtd"), {{QStringLiteral("f"), p.idFatura}}, 0)
                              .toInt();
        // The procedure may return without an exception and still leave the instalment unpaid, so
        // the row itself is the proof. This throw lies outside the try, keeps its own "ERRO:"
        // text, and stops both Autenticar and the remaining instalments.
        if (pagas <= 0)
            falhaOtica(QStringLiteral("ERRO: A fatura não foi baixada.\n\nTENTE NOVAMENTE.\n\nSe o erro persistir, contacte a Qor."));
        frame.Autenticar(p.idFatura, p.vlFatura, p.cdReferencia, p.dtVencimento, dtPago);
    }
}

void AssociaUsuarioLentavia(int idUsuario, int idUsuarioLentavia)
{
    // Opens no transaction of its own and lets a database error reach the caller.
    db::executaProc(QStringLiteral("SPUsegUsuario_AssociaLentavia"),
                    {{QStringLiteral("idUsuario"), idUsuario},
                     {QStringLiteral("idUsuarioLentavia"), idUsuarioLentavia},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}});
}

void AssociaFilialLentavia(int idFilial, int idAgencia)
{
    // The agency's id goes in as idFilialLentavia: what this side calls a branch corresponds to an
    // agency in dbOS.
    db::executaProc(QStringLiteral("SPUtbgFilial_AssociaLentavia"),
                    {{QStringLiteral("idFilial"), idFilial},
                     {QStringLiteral("idFilialLentavia"), idAgencia},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}});
}

} // namespace cashdesk
