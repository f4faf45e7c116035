#include "booklets/arquivos/ArquivoGrafica.h"

#include "booklets/codigobarras/CodigoDeBarrasCarne.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/report/PortaBruta.h"

#include <QDir>
#include <QSaveFile>

namespace booklets {

namespace {

bool ehControle(QChar c)
{
    return c.category() == QChar::Other_Control;
}

QString semControles(const QString &v)
{
    QString s = v;
    for (QChar &c : s)
        if (ehControle(c))
            c = QLatin1Char(' ');
    return s;
}

// A joined value: filled and cut as a text field without trimming it again.
QString campoJunto(const QString &valor, int largura)
{
    return semControles(valor).leftJustified(largura, QLatin1Char(' '), true);
}

QString filler(int n)
{
    return QString(n, QLatin1Char(' '));
}

QString seqDe(int seq)
{
    return CampoNumero(seq, 6, QStringLiteral("Sequencial"));
}

void confereTamanho(const QString &registro, int tamanho)
{
    if (registro.size() != tamanho)
        throw ErroDeLayout(QStringLiteral("Registro \"%1\" com %2 caracteres em vez de %3.")
                               .arg(registro.left(2)).arg(registro.size()).arg(tamanho)
                               .toStdString());
}

QString rtrim(const QString &s)
{
    int j = s.size();
    while (j > 0 && s.at(j - 1).isSpace())
        --j;
    return s.left(j);
}

qint64 centavosDe(db::Query &q, const QString &campo)
{
    return q.fieldByName(campo).asLargeInt();
}

db::Connection *conexao(db::Connection *c)
{
    db::Connection *conn = c ? c : db::mainConnection();
    if (!conn)
        throw db::DbError(QStringLiteral("Sem conexão com o banco de dados."));
    return conn;
}

} // namespace

MesesSemValor LeMesesSemValor(const QString &doMes, const QString &aoMes)
{
    const QDate de = QDate::fromString(QStringLiteral("01/") + doMes.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QDate ate = QDate::fromString(QStringLiteral("01/") + aoMes.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!de.isValid())
        throw ErroDeLayout(QStringLiteral("\"Do mês\" inválido: %1.").arg(doMes).toStdString());
    if (!ate.isValid())
        throw ErroDeLayout(QStringLiteral("\"Ao mês\" inválido: %1.").arg(aoMes).toStdString());
    return MesesSemValor{de, ate.addMonths(1)};
}

// ---------------------------------------------------------------- plan booklet layout

QString RegistroPlano00(const QString &nmArquivo, const LinhaCarnePlano &primeira)
{
    const int n = FaturasPorContratoDoNome(nmArquivo);
    const bool regional = primeira.idRegional == 2 && (primeira.idEmpresa == 1 || primeira.idEmpresa == 3);
    const QString r = QStringLiteral("00") + CampoTexto(nmArquivo.trimmed().left(12), 12)
                      + CampoTexto(primeira.nmFilial, 50) + CampoTexto(primeira.cdTelefones, 30)
                      + CampoNumero(n, 2, QStringLiteral("Faturas por contrato"))
                      + (regional ? QStringLiteral("1") : QStringLiteral("2"));
    confereTamanho(r, 97);
    return r;
}

QString RegistroPlano01(int contador, const LinhaCarnePlano &l, bool semValor)
{
    const QString contrato = CampoNumero(l.cdContrato, 8, QStringLiteral("Código do contrato"));
    const QString ref = l.cdReferencia.trimmed();
    const QString barras = CodigoDeBarrasContrato(contrato, ref);
    if (barras.size() != 16)
        throw ErroDeLayout(QStringLiteral("Código de barras impossível para o contrato %1, referência %2.")
                               .arg(l.cdContrato.trimmed(), ref)
                               .toStdString());
    const QString r = QStringLiteral("01") + CampoNumero(contador, 2, QStringLiteral("Parcela do carnê"))
                      + CampoData(l.dtVencimento) + contrato + QStringLiteral("9") + ref.mid(0, 2) + ref.mid(3, 4)
                      + QStringLiteral("9") + ref.left(7) + barras + filler(48)
                      + (semValor ? QStringLiteral("00000000")
                                  : CampoValor(l.vlFaturaCentavos, 8, QStringLiteral("Valor da fatura")));
    confereTamanho(r, 109);
    return r;
}

QString RegistroPlano02(const QString &mensagem)
{
    return QStringLiteral("02") + CampoTexto(mensagem, 55);
}

QString RegistroPlano03(const LinhaCarnePlano &l)
{
    const QString r = QStringLiteral("03") + CampoNumero(l.cdContrato, 8, QStringLiteral("Código do contrato"))
                      + CampoTexto(l.nmPessoa, 50)
                      + campoJunto(l.nmLogradouro.trimmed() + QLatin1Char(' ') + l.nnEnderecoReside, 60)
                      + campoJunto(rtrim(l.nmBairro) + QStringLiteral(" - ") + l.dsComplementoReside, 60)
                      + campoJunto(rtrim(l.nmCidade) + QStringLiteral(" - ") + l.sgEstado + QStringLiteral(" - ")
                                       + l.cdCEP.trimmed(),
                                   50)
                      + CampoTexto(l.dsServicos, 35) + CampoData(l.dtAdesao);
    confereTamanho(r, 275);
    return r;
}

QString RegistroPlano99(int quantidade)
{
    return QStringLiteral("99") + CampoNumero(quantidade, 6, QStringLiteral("Quantidade de faturas"));
}

QStringList LinhasArquivoPlano(const QString &nmArquivo, const QList<LinhaCarnePlano> &linhas,
                               const QStringList &mensagens, const MesesSemValor *semValor)
{
    QStringList saida;
    if (linhas.isEmpty())
        return saida;
    const int n = FaturasPorContratoDoNome(nmArquivo);
    saida.append(RegistroPlano00(nmArquivo, linhas.first()));
    QString anterior;
    int contador = 0;
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaCarnePlano &l = linhas.at(i);
        if (i == 0 || l.cdContrato.trimmed() != anterior)
            contador = 0;
        anterior = l.cdContrato.trimmed();
        ++contador;
        saida.append(RegistroPlano01(contador, l, semValor && semValor->contem(l.dtVencimento)));
        if (contador == n) {
            for (int m = 0; m < 6; ++m)
                saida.append(RegistroPlano02(m < mensagens.size() ? mensagens.at(m) : QString()));
            saida.append(RegistroPlano03(l));
        }
    }
    saida.append(RegistroPlano99(linhas.size()));
    return saida;
}

// ---------------------------------------------------------------- Bradesco boleto layout

QString RegistroBradesco0(const QString &nmArquivo, const LinhaBoletoBradesco &p, const QDate &hoje, int seq)
{
    const QString r = QStringLiteral("0") + CampoTexto(p.nmCedente, 30) + CampoTexto(p.cdCNPJCedente, 18)
                      + QStringLiteral("237-2") + CampoTexto(p.dsAgenciaCodCedente, 18) + CampoData(hoje)
                      + CampoTexto(p.cdEspecieDoc, 2) + CampoTexto(p.cdAceite, 1) + CampoData(hoje)
                      + CampoTexto(p.cdCarteira, 2) + CampoTexto(p.cdEspecie, 2) + CampoTexto(p.dsLocalPagamento, 80)
                      + CampoTexto(p.nmFilial, 40) + CampoTexto(p.dsEnderecoCedente, 50)
                      + CampoNumero(FaturasPorContratoDoNome(nmArquivo), 3, QStringLiteral("Faturas por contrato"))
                      + filler(8) + seqDe(seq);
    confereTamanho(r, 286);
    return r;
}

namespace {
QString contratoBradesco(const QString &cdContrato)
{
    const QString c = cdContrato.trimmed();
    CampoNumero(c, 8, QStringLiteral("Código do contrato"));   // refuses a code that does not fit
    return CampoTexto(c, 8);
}
} // namespace

QString RegistroBradesco1(const LinhaBoletoBradesco &l, int seq)
{
    QString cep = l.cdCEPSacado;
    const int ponto = cep.indexOf(QLatin1Char('.'));
    if (ponto >= 0)
        cep.remove(ponto, 1);
    const int traco = cep.indexOf(QLatin1Char('-'));
    if (traco >= 0)
        cep.remove(traco, 1);
    const QString r = QStringLiteral("1") + contratoBradesco(l.cdContrato) + CampoTexto(l.dsServicos, 30)
                      + CampoTexto(l.nmSacado, 50) + CampoTexto(l.cdCPFSacado, 14) + CampoTexto(l.dsEndereco1, 100)
                      + CampoTexto(l.nmBairroSacado, 30) + CampoTexto(l.nmCidadeSacado, 30) + CampoTexto(cep, 8)
                      + CampoTexto(l.cdUFSacado, 2) + filler(201) + seqDe(seq);
    confereTamanho(r, 480);
    return r;
}

QString RegistroBradesco2(const LinhaBoletoBradesco &l, int seq)
{
    const QString r = QStringLiteral("2") + CampoTexto(l.dsInstrucoes1, 70) + CampoTexto(l.dsInstrucoes2, 70)
                      + CampoTexto(l.dsInstrucoes3, 70) + CampoTexto(l.dsInstrucoes4, 70)
                      + CampoTexto(l.dsInstrucoes5, 70)
                      + CampoTexto(QStringLiteral("CONTRATO: ") + l.cdContrato.trimmed(), 70) + seqDe(seq);
    confereTamanho(r, 427);
    return r;
}

QString RegistroBradesco3(int contador, const LinhaBoletoBradesco &l, int seq)
{
    const QString r = QStringLiteral("3") + contratoBradesco(l.cdContrato)
                      + CampoNumero(contador, 3, QStringLiteral("Parcela do carnê")) + CampoData(l.dtVencimento)
                      + CampoNumero(l.nnDocumento, 10, QStringLiteral("Número do documento"))
                      + CampoTexto(l.dsNossoNumero, 19) + CampoTexto(l.cdReferencia, 7)
                      + CampoValor(l.vlDocumentoCentavos, 10, QStringLiteral("Valor do boleto"))
                      + CampoTexto(l.dsLinhaDigitavel, 54) + CampoTexto(l.cdCodBarras, 44) + filler(294) + seqDe(seq);
    confereTamanho(r, 466);
    return r;
}

QString RegistroBradesco9(int seq)
{
    return QStringLiteral("9") + filler(452) + seqDe(seq);
}

QStringList LinhasArquivoBradesco(const QString &nmArquivo, const QList<LinhaBoletoBradesco> &linhas,
                                  const QDate &hoje)
{
    QStringList saida;
    if (linhas.isEmpty())
        return saida;
    saida.append(RegistroBradesco0(nmArquivo, linhas.first(), hoje, 1));
    QString anterior;
    int contador = 0;
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaBoletoBradesco &l = linhas.at(i);
        if (i == 0 || l.cdContrato.trimmed() != anterior) {
            saida.append(RegistroBradesco1(l, saida.size() + 1));
            saida.append(RegistroBradesco2(l, saida.size() + 1));
            contador = 0;
        }
        anterior = l.cdContrato.trimmed();
        ++contador;
        saida.append(RegistroBradesco3(contador, l, saida.size() + 1));
    }
    saida.append(RegistroBradesco9(saida.size() + 1));
    return saida;
}

// ---------------------------------------------------------------- reading and writing

QString SqlLinhasPlano()
{
    return QStringLiteral(
        "select F.idEmpresa, F.idRegional, F.nmFilial, F.cdTelefones, F.cdContrato, F.dtVencimento, F.cdReferencia,"
        " cast(round(F.vlFatura * 100) as bigint) as vlCentavos, F.nmPessoa, F.nmLogradouro, F.nnEnderecoReside,"
        " F.nmBairro, F.dsComplementoReside, F.nmCidade, F.sgEstado, F.cdCEP, F.dsServicos, F.dtAdesao, A.nmArquivo"
        " from vwFaturaArquivo F join cntArquivoCarne A on A.idArquivo = F.idArquivo"
        " where F.idArquivo = :idArquivo and F.dtPago is null"
        " order by cast(F.cdContrato as bigint), F.dtVencimento, F.idFatura");
}

QList<LinhaCarnePlano> LeLinhasPlano(int idArquivo, QString *nmArquivo, db::Connection *c)
{
    db::Query q(conexao(c));
    q.setSQL(SqlLinhasPlano());
    q.bind(QStringLiteral("idArquivo"), idArquivo);
    q.open();
    QList<LinhaCarnePlano> linhas;
    for (q.first(); !q.eof(); q.next()) {
        LinhaCarnePlano l;
        l.idEmpresa = q.fieldByName(QStringLiteral("idEmpresa")).asInteger();
        l.idRegional = q.fieldByName(QStringLiteral("idRegional")).asInteger();
        l.nmFilial = q.fieldByName(QStringLiteral("nmFilial")).asString();
        l.cdTelefones = q.fieldByName(QStringLiteral("cdTelefones")).asString();
        l.cdContrato = q.fieldByName(QStringLiteral("cdContrato")).asString();
        l.dtVencimento = q.fieldByName(QStringLiteral("dtVencimento")).asDate();
        l.cdReferencia = q.fieldByName(QStringLiteral("cdReferencia")).asString();
        l.vlFaturaCentavos = centavosDe(q, QStringLiteral("vlCentavos"));
        l.nmPessoa = q.fieldByName(QStringLiteral("nmPessoa")).asString();
        l.nmLogradouro = q.fieldByName(QStringLiteral("nmLogradouro")).asString();
        l.nnEnderecoReside = q.fieldByName(QStringLiteral("nnEnderecoReside")).asString();
        l.nmBairro = q.fieldByName(QStringLiteral("nmBairro")).asString();
        l.dsComplementoReside = q.fieldByName(QStringLiteral("dsComplementoReside")).asString();
        l.nmCidade = q.fieldByName(QStringLiteral("nmCidade")).asString();
        l.sgEstado = q.fieldByName(QStringLiteral("sgEstado")).asString();
        l.cdCEP = q.fieldByName(QStringLiteral("cdCEP")).asString();
        l.dsServicos = q.fieldByName(QStringLiteral("dsServicos")).asString();
        l.dtAdesao = q.fieldByName(QStringLiteral("dtAdesao")).asDate();
        if (nmArquivo)
            *nmArquivo = q.fieldByName(QStringLiteral("nmArquivo")).asString();
        linhas.append(l);
    }
    return linhas;
}

QString SqlLinhasBradesco()
{
    return QStringLiteral(
        "select B.*, cast(C.cdContrato as varchar(20)) as cdContratoNumero, F.cdReferencia as cdReferenciaFatura,"
        " coalesce(SV.dsServicos, '') as dsServicos, FL.nmFilial,"
        " coalesce(B.nmEnderecoSacado, '') || ', ' || coalesce(B.nnEnderecoSacado, '') || ' - '"
        " || coalesce(C.dsComplementoReside, '') as dsEndereco1,"
        " cast(round(B.vlDocumento * 100) as bigint) as vlDocumentoCentavos, A.nmArquivo"
        " from braBoleto B"
        " join vwUltimoBoletoBradesco VWB on VWB.idBoleto = B.idBoleto"
        " join cntFatura F on F.idFatura = VWB.idFatura"
        " join cntContrato C on C.idContrato = F.idContrato"
        " join tbgFilial FL on FL.idFilial = C.idFilial"
        " left join vwEndereco E on E.idLogradouro = C.idLogradouroReside"
        " join cntArquivoCarne A on A.idArquivo = F.idArquivo"
        " left join lateral (select string_agg(trim(S.dsServico), ', ' order by S.dsServico) as dsServicos"
        "   from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
        "  where SC.idContrato = C.idContrato) SV on true"
        " where F.idArquivo = :idArquivo and F.flPlano and F.dtPago is null and not F.flExcluida"
        " order by C.cdContrato, B.dtVencimento, B.idBoleto");
}

QList<LinhaBoletoBradesco> LeLinhasBradesco(int idArquivo, QString *nmArquivo, db::Connection *c)
{
    db::Query q(conexao(c));
    q.setSQL(SqlLinhasBradesco());
    q.bind(QStringLiteral("idArquivo"), idArquivo);
    q.open();
    QList<LinhaBoletoBradesco> linhas;
    auto txt = [&q](const char *campo) { return q.fieldByName(QString::fromLatin1(campo)).asString(); };
    for (q.first(); !q.eof(); q.next()) {
        LinhaBoletoBradesco l;
        l.cdContrato = txt("cdContratoNumero");
        l.nmCedente = txt("nmCedente");
        l.cdCNPJCedente = txt("cdCNPJCedente");
        l.dsAgenciaCodCedente = txt("dsAgenciaCodCedente");
        l.cdEspecieDoc = txt("cdEspecieDoc");
        l.cdAceite = txt("cdAceite");
        l.cdCarteira = txt("cdCarteira");
        l.cdEspecie = txt("cdEspecie");
        l.dsLocalPagamento = txt("dsLocalPagamento");
        l.dsEnderecoCedente = txt("dsEnderecoCedente");
        l.nmFilial = txt("nmFilial");
        l.dsServicos = txt("dsServicos");
        l.nmSacado = txt("nmSacado");
        l.cdCPFSacado = txt("cdCPFSacado");
        l.dsEndereco1 = txt("dsEndereco1");
        l.nmBairroSacado = txt("nmBairroSacado");
        l.nmCidadeSacado = txt("nmCidadeSacado");
        l.cdCEPSacado = txt("cdCEPSacado");
        l.cdUFSacado = txt("cdUFSacado");
        l.dsInstrucoes1 = txt("dsInstrucoes1");
        l.dsInstrucoes2 = txt("dsInstrucoes2");
        l.dsInstrucoes3 = txt("dsInstrucoes3");
        l.dsInstrucoes4 = txt("dsInstrucoes4");
        l.dsInstrucoes5 = txt("dsInstrucoes5");
        l.dtVencimento = q.fieldByName(QStringLiteral("dtVencimento")).asDate();
        l.nnDocumento = txt("nnDocumento");
        l.dsNossoNumero = txt("dsNossoNumero");
        l.cdReferencia = txt("cdReferenciaFatura");
        l.dsLinhaDigitavel = txt("dsLinhaDigitavel");
        l.cdCodBarras = txt("cdCodBarras");
        l.vlDocumentoCentavos = q.fieldByName(QStringLiteral("vlDocumentoCentavos")).asLargeInt();
        if (nmArquivo)
            *nmArquivo = txt("nmArquivo");
        linhas.append(l);
    }
    return linhas;
}

QStringList MensagensDoCarne(int idEmpresa, db::Connection *c)
{
    db::Query q(conexao(c));
    q.setSQL(QStringLiteral("select nmParametro, vlTexto from cntParametro"
                            " where nmParametro = any(cast(:nomes as varchar[])) and vlInteger = :idEmpresa"
                            " order by idParametro"));
    QStringList nomes;
    for (int i = 1; i <= 6; ++i)
        nomes << QStringLiteral("CARNÊ - Mensagem %1").arg(i);
    q.bind(QStringLiteral("nomes"), QStringLiteral("{\"") + nomes.join(QStringLiteral("\",\"")) + QStringLiteral("\"}"));
    q.bind(QStringLiteral("idEmpresa"), idEmpresa);
    q.open();
    QStringList mensagens(6);
    for (q.first(); !q.eof(); q.next()) {
        const int i = nomes.indexOf(q.fieldByName(QStringLiteral("nmParametro")).asString());
        if (i >= 0)
            mensagens[i] = q.fieldByName(QStringLiteral("vlTexto")).asString().trimmed();
    }
    return mensagens;
}

bool GravaArquivoPlano(int idArquivo, const QString &pasta, const MesesSemValor *semValor, db::Connection *c)
{
    QString nome;
    const QList<LinhaCarnePlano> linhas = LeLinhasPlano(idArquivo, &nome, c);
    if (linhas.isEmpty())
        return false;
    const QStringList mensagens = MensagensDoCarne(linhas.first().idEmpresa, c);
    GravaArquivoTexto(pasta, nome, LinhasArquivoPlano(nome, linhas, mensagens, semValor));
    return true;
}

bool GravaArquivoBradesco(int idArquivo, const QString &pasta, const QDate &hoje, db::Connection *c)
{
    QString nome;
    const QList<LinhaBoletoBradesco> linhas = LeLinhasBradesco(idArquivo, &nome, c);
    if (linhas.isEmpty())
        return false;
    GravaArquivoTexto(pasta, nome, LinhasArquivoBradesco(nome, linhas, hoje));
    return true;
}

} // namespace booklets
