/*
 * Produces the print shop's files in two fixed-width layouts, the plan booklet and the Bradesco
 * boleto. Record functions build one line each; MontaPlano and MontaBradesco decide which records
 * a row calls for and keep the counters between rows. The same two classes serve the functions
 * that return a list of lines and those that write to disk row by row, so both paths give the same
 * sequence. Rows must arrive with each contract's instalments together, as the two queries order
 * them. Reader classes find the columns once and then follow the query's cursor.
 */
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

QString filler(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Lengthens the record in place, so the room reserved by the caller is used and no temporary
// string is made.
void poeBrancos(QString &r, int n)
{
    r.resize(r.size() + n, QLatin1Char(' '));
}

QString seqDe(int seq)
{
    return CampoNumero(seq, 6, QStringLiteral("Sequencial"));
}

// Last check on a finished record: a field of the wrong width would shift everything after it on
// the line. The message names the record by its first two characters.
void confereTamanho(const QString &registro, int tamanho)
{
    if (registro.size() != tamanho)
        throw ErroDeLayout(QStringLiteral("Registro \"%1\" com %2 caracteres em vez de %3.")
                               .arg(registro.left(2)).arg(registro.size()).arg(tamanho)
                               .toStdString());
}

// Trailing blanks go and leading ones stay, so the " - " that follows sits right after the text.
QString rtrim(const QString &s)
{
    int j = s.size();
    while (j > 0 && s.at(j - 1).isSpace())
        --j;
    return s.left(j);
}

// A column of the query by name; a missing one raises as fieldByName does.
int colunaDe(const db::Query &q, const char *nome)
{
    const QString n = QString::fromLatin1(nome);
    const int i = q.fieldIndex(n);
    if (i < 0)
        q.fieldByName(n);
    return i;
}

// A null argument means the main connection; if there is none either, the error is raised here,
// before a query is built on a null pointer.
db::Connection *conexao(db::Connection *c)
{
    db::Connection *conn = c ? c : db::mainConnection();
    if (!conn)
        throw db::DbError(QStringLiteral("Sem conexão com o banco de dados."));
    return conn;
}

} // namespace

// Months are typed as MM/yyyy and get "01/" in front to be read as dates, so an impossible month
// such as 13/2024 is refused. The second date returned is the first day of the month after the
// last one: "03/2024" to "05/2024" gives 1 March and 1 June 2024.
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
    // Instalments per contract are taken from the file's name; MontaPlano reads the same number to
    // know when a booklet is complete, so header and body agree.
    const int n = FaturasPorContratoDoNome(nmArquivo);
    // The header's last character is "1" only for regional 2 of company 1 or 3: regional 2 with
    // company 3 gives "1", regional 2 with company 2 gives "2".
    const bool regional = primeira.idRegional == 2 && (primeira.idEmpresa == 1 || primeira.idEmpresa == 3);
    const QString r = QStringLiteral("00") + CampoTexto(nmArquivo.trimmed().left(12), 12)
                      + CampoTexto(primeira.nmFilial, 50) + CampoTexto(primeira.cdTelefones, 30)
                      + CampoNumero(n, 2, QStringLiteral("Faturas por contrato"))
                      + (regional ? QStringLiteral("1") : QStringLiteral("2"));
    // 2+12+50+30+2+1 = 97.
    confereTamanho(r, 97);
    return r;
}

// Uses just the contract, due date, reference and amount of the row, the fields leParcela
// refreshes. A new field here must be added there too, or it would keep the value of an earlier
// row.
QString RegistroPlano01(int contador, const LinhaCarnePlano &l, bool semValor)
{
    const QString contrato = CampoNumero(l.cdContrato, 8, QStringLiteral("Código do contrato"));
    const QString ref = l.cdReferencia.trimmed();
    const QString barras = CodigoDeBarrasContrato(contrato, ref);
    // Any other length means that no bar code could be made from this contract and reference; the
    // error names both, which the width check at the end could not do.
    if (barras.size() != 16)
        throw ErroDeLayout(QStringLiteral("Código de barras impossível para o contrato %1, referência %2.")
                               .arg(l.cdContrato.trimmed(), ref)
                               .toStdString());
    QString r;
    r.reserve(109);
    r += QLatin1String("01");
    r += CampoNumero(contador, 2, QStringLiteral("Parcela do carnê"));
    r += CampoData(l.dtVencimento);
    r += contrato;
    r += QLatin1Char('9');
    // The reference is written twice, first without its slash and then as it stands: "03/2024"
    // gives "9", "03", "2024", "9", "03/2024". These pieces are not padded, so a short reference
    // is left for the width check to catch.
    r += QStringView(ref).mid(0, 2);
    r += QStringView(ref).mid(3, 4);
    r += QLatin1Char('9');
    r += QStringView(ref).left(7);
    r += barras;
    poeBrancos(r, 48);
    // Eight zeros stand in for the amount in the months without value, keeping the field's width.
    // The bar code is the same in both cases.
    if (semValor)
        r += QLatin1String("00000000");
    else
        r += CampoValor(l.vlFaturaCentavos, 8, QStringLiteral("Valor da fatura"));
    confereTamanho(r, 109);
    return r;
}

QString RegistroPlano02(const QString &mensagem)
{
    return QStringLiteral("02") + CampoTexto(mensagem, 55);
}

QString RegistroPlano03(const LinhaCarnePlano &l)
{
    // Street and number are separated by a blank here, district and city by " - ". The widths add
    // up to 2+8+50+60+60+50+35+10 = 275.
    const QString r = QStringLiteral("03") + CampoNumero(l.cdContrato, 8, QStringLiteral("Código do contrato"))
                      + CampoTexto(l.nmPessoa, 50)
                      + CampoDigitado(l.nmLogradouro.trimmed() + QLatin1Char(' ') + l.nnEnderecoReside, 60)
                      + CampoDigitado(rtrim(l.nmBairro) + QStringLiteral(" - ") + l.dsComplementoReside, 60)
                      + CampoDigitado(rtrim(l.nmCidade) + QStringLiteral(" - ") + l.sgEstado + QStringLiteral(" - ")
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

namespace {

// The lines of a plan booklet file built a row at a time: each line goes to `saida` once complete.
template <typename Saida>
class MontaPlano {
public:
    // The "02" records are the same for every contract, so they are built once and repeated. A
    // list shorter than six is filled with empty messages, and positions beyond six are ignored.
    // The pointer semValor is kept, not copied, so what it points to must outlive this object;
    // null means that no month is without value.
    MontaPlano(const QString &nmArquivo, const QStringList &mensagens, const MesesSemValor *semValor, Saida saida)
        : m_nome(nmArquivo), m_n(FaturasPorContratoDoNome(nmArquivo)), m_semValor(semValor), m_saida(std::move(saida))
    {
        for (int m = 0; m < 6; ++m)
            m_mensagens[m] = RegistroPlano02(m < mensagens.size() ? mensagens.at(m) : QString());
    }
    // `completa` fills in what the file's header and the contract's record take, when they are written.
    template <typename Completa>
    void linha(const LinhaCarnePlano &l, Completa completa)
    {
        // A copy taken before completa runs, because completa may rewrite the very record that l
        // refers to.
        const QString contrato = l.cdContrato.trimmed();
        // The header takes branch and company from the first row, so the row is completed before
        // the record is built.
        if (m_quantidade == 0) {
            completa();
            m_saida(RegistroPlano00(m_nome, l));
        }
        // The count is tested as well because m_anterior starts empty and would match a blank
        // contract code on the first row.
        if (m_quantidade == 0 || contrato != m_anterior)
            m_contador = 0;
        m_anterior = contrato;
        ++m_contador;
        ++m_quantidade;
        m_saida(RegistroPlano01(m_contador, l, m_semValor && m_semValor->contem(l.dtVencimento)));
        // The closing records follow the instalment that brings the count to m_n. With 12 per
        // contract, the twelfth "01" is followed by six "02" and one "03".
        if (m_contador == m_n) {
            for (const QString &m : m_mensagens)
                m_saida(m);
            // On the file's first row completa has already run for the header; this matters when
            // m_n is 1 and the first row also closes a booklet. On later rows it must run, or "03"
            // would print the person and address of an earlier read.
            if (m_quantidade > 1)
                completa();
            m_saida(RegistroPlano03(l));
        }
    }
    // To be called once after the last row. Without rows there is no header, so no trailer is
    // written either.
    void fim()
    {
        if (m_quantidade > 0)
            m_saida(RegistroPlano99(m_quantidade));
    }
private:
    QString m_nome;
    int m_n;
    const MesesSemValor *m_semValor;
    Saida m_saida;
    QString m_mensagens[6];
    QString m_anterior;
    int m_contador = 0;
    int m_quantidade = 0;
};

} // namespace

QStringList LinhasArquivoPlano(const QString &nmArquivo, const QList<LinhaCarnePlano> &linhas,
                               const QStringList &mensagens, const MesesSemValor *semValor)
{
    QStringList saida;
    // Returns before MontaPlano is built, so with no rows the file's name is not examined.
    if (linhas.isEmpty())
        return saida;
    MontaPlano monta(nmArquivo, mensagens, semValor, [&saida](const QString &l) { saida.append(l); });
    // These rows are already complete, hence the empty function passed as completa.
    for (const LinhaCarnePlano &l : linhas)
        monta.linha(l, [] {});
    monta.fim();
    return saida;
}

// ---------------------------------------------------------------- Bradesco boleto layout

QString RegistroBradesco0(const QString &nmArquivo, const LinhaBoletoBradesco &p, const QDate &hoje, int seq)
{
    // The date is the caller's and appears twice in the record. The widths add up to
    // 1+30+18+5+18+10+2+1+10+2+2+80+40+50+3+8+6 = 286.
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
    // The number check is made for its refusal alone; the field written is the trimmed code as
    // text, not the numeric field the plan layout uses.
    const QString c = cdContrato.trimmed();
    CampoNumero(c, 8, QStringLiteral("Código do contrato"));   // refuses a code that does not fit
    return CampoTexto(c, 8);
}
} // namespace

QString RegistroBradesco1(const LinhaBoletoBradesco &l, int seq)
{
    // The field has eight places, so the punctuation is taken out first: "12.345-678" becomes
    // "12345678". The dash is looked up after the dot is gone, since removing the dot moves it one
    // place to the left. One dot and one dash at most are removed.
    QString cep = l.cdCEPSacado;
    const int ponto = cep.indexOf(QLatin1Char('.'));
    if (ponto >= 0)
        cep.remove(ponto, 1);
    const int traco = cep.indexOf(QLatin1Char('-'));
    if (traco >= 0)
        cep.remove(traco, 1);
    QString r;
    r.reserve(480);
    r += QLatin1Char('1');
    r += contratoBradesco(l.cdContrato);
    AcrescentaCampoTexto(r, l.dsServicos, 30);
    AcrescentaCampoTexto(r, l.nmSacado, 50);
    AcrescentaCampoTexto(r, l.cdCPFSacado, 14);
    AcrescentaCampoTexto(r, l.dsEndereco1, 100);
    AcrescentaCampoTexto(r, l.nmBairroSacado, 30);
    AcrescentaCampoTexto(r, l.nmCidadeSacado, 30);
    AcrescentaCampoTexto(r, cep, 8);
    AcrescentaCampoTexto(r, l.cdUFSacado, 2);
    // Blanks fill the record up to its sequence number: 273 characters of fields, 201 blanks and 6
    // digits make 480.
    poeBrancos(r, 201);
    r += seqDe(seq);
    confereTamanho(r, 480);
    return r;
}

QString RegistroBradesco2(const LinhaBoletoBradesco &l, int seq)
{
    QString r;
    r.reserve(427);
    r += QLatin1Char('2');
    AcrescentaCampoTexto(r, l.dsInstrucoes1, 70);
    AcrescentaCampoTexto(r, l.dsInstrucoes2, 70);
    AcrescentaCampoTexto(r, l.dsInstrucoes3, 70);
    AcrescentaCampoTexto(r, l.dsInstrucoes4, 70);
    AcrescentaCampoTexto(r, l.dsInstrucoes5, 70);
    // The contract takes a sixth line of 70 below the five instructions, giving 1+6*70+6 = 427.
    AcrescentaCampoTexto(r, QStringLiteral("CONTRATO: ") + l.cdContrato.trimmed(), 70);
    r += seqDe(seq);
    confereTamanho(r, 427);
    return r;
}

QString RegistroBradesco3(int contador, const LinhaBoletoBradesco &l, int seq)
{
    QString r;
    r.reserve(466);
    r += QLatin1Char('3');
    r += contratoBradesco(l.cdContrato);
    r += CampoNumero(contador, 3, QStringLiteral("Parcela do carnê"));
    r += CampoData(l.dtVencimento);
    r += CampoNumero(l.nnDocumento, 10, QStringLiteral("Número do documento"));
    AcrescentaCampoTexto(r, l.dsNossoNumero, 19);
    AcrescentaCampoTexto(r, l.cdReferencia, 7);
    r += CampoValor(l.vlDocumentoCentavos, 10, QStringLiteral("Valor do boleto"));
    AcrescentaCampoTexto(r, l.dsLinhaDigitavel, 54);
    AcrescentaCampoTexto(r, l.cdCodBarras, 44);
    // The fields take 166 characters; 294 blanks and the six digits of the sequence complete the
    // 466.
    poeBrancos(r, 294);
    r += seqDe(seq);
    confereTamanho(r, 466);
    return r;
}

QString RegistroBradesco9(int seq)
{
    return QStringLiteral("9") + filler(452) + seqDe(seq);
}

namespace {

// The lines of a Bradesco booklet file built a row at a time, numbered as they go to `saida`.
template <typename Saida>
class MontaBradesco {
public:
    MontaBradesco(const QString &nmArquivo, const QDate &hoje, Saida saida)
        : m_nome(nmArquivo), m_hoje(hoje), m_saida(std::move(saida)) {}
    // A change of contract opens a new group: "1" and "2" come before its instalments, so unlike
    // the plan layout no count has to be reached. The row passed in must be complete whenever the
    // contract changes.
    void linha(const LinhaBoletoBradesco &l)
    {
        const QString contrato = l.cdContrato.trimmed();
        const bool primeira = m_seq == 0;
        if (primeira)
            sai(RegistroBradesco0(m_nome, l, m_hoje, 1));
        if (primeira || contrato != m_anterior) {
            sai(RegistroBradesco1(l, m_seq + 1));
            sai(RegistroBradesco2(l, m_seq + 1));
            m_contador = 0;
        }
        m_anterior = contrato;
        ++m_contador;
        sai(RegistroBradesco3(m_contador, l, m_seq + 1));
    }
    void fim()
    {
        // The trailer counts itself in the sequence; with no rows nothing has gone out and it is
        // left out.
        if (m_seq > 0)
            sai(RegistroBradesco9(m_seq + 1));
    }
private:
    // The one place that advances m_seq, so a record sent by another way would break the
    // numbering.
    void sai(const QString &registro)
    {
        m_saida(registro);
        ++m_seq;
    }
    QString m_nome;
    QDate m_hoje;
    Saida m_saida;
    QString m_anterior;
    int m_contador = 0;
    int m_seq = 0;   // lines given out
};

} // namespace

QStringList LinhasArquivoBradesco(const QString &nmArquivo, const QList<LinhaBoletoBradesco> &linhas,
                                  const QDate &hoje)
{
    QStringList saida;
    // An empty list needs no test here: the header is written with the first row, and fim does
    // nothing while no line has gone out.
    MontaBradesco monta(nmArquivo, hoje, [&saida](const QString &l) { saida.append(l); });
    for (const LinhaBoletoBradesco &l : linhas)
        monta.linha(l);
    monta.fim();
    return saida;
}

// ---------------------------------------------------------------- reading and writing

QString SqlLinhasPlano()
{
    // The amount is rounded to whole cents in the database, so 123.45 arrives as the integer
    // 12345. Ordering by the contract as a number puts 9 before 10, which text order would not,
    // and keeps its invoices together; idFatura settles equal due dates.
    return QStringLiteral(
        "select F.idEmpresa, F.idRegional, F.nmFilial, F.cdTelefones, F.cdContrato, F.dtVencimento, F.cdReferencia,"
        " cast(round(F.vlFatura * 100) as bigint) as vlCentavos, F.nmPessoa, F.nmLogradouro, F.nnEnderecoReside,"
        " F.nmBairro, F.dsComplementoReside, F.nmCidade, F.sgEstado, F.cdCEP, F.dsServicos, F.dtAdesao, A.nmArquivo"
        " from vwFaturaArquivo F join cntArquivoCarne A on A.idArquivo = F.idArquivo"
        " where F.idArquivo = :idArquivo and F.dtPago is null"
        " order by cast(F.cdContrato as bigint), F.dtVencimento, F.idFatura");
}

namespace {

// The current row's text in a column, as Field::asString reads it, without building a Field.
QString textoDaColunaAtual(const db::Query &q, int coluna)
{
    const QVariant v = q.cell(q.recNo(), coluna);
    return v.isNull() ? QString() : v.toString();
}

// A row of the plan query into its record, the columns found once for every row.
class LeitorPlano {
public:
    // Needs a query already opened, since it looks for the columns at once, and one that outlives
    // the reader.
    explicit LeitorPlano(const db::Query &q) : m_q(q)
    {
        // The position of a name in this list is the index used by the reads below, so a column
        // added in the middle shifts them all. N must equal the number of names.
        static const char *const nomes[] = {"idEmpresa", "idRegional", "nmFilial", "cdTelefones", "cdContrato",
                                            "dtVencimento", "cdReferencia", "vlCentavos", "nmPessoa", "nmLogradouro",
                                            "nnEnderecoReside", "nmBairro", "dsComplementoReside", "nmCidade",
                                            "sgEstado", "cdCEP", "dsServicos", "dtAdesao", "nmArquivo"};
        for (int i = 0; i < N; ++i)
            m_col[i] = colunaDe(q, nomes[i]);
    }
    // What the instalment record ("01") takes, read for every row.
    void leParcela(LinhaCarnePlano &l) const
    {
        // Only these four fields change; the rest of l keeps what the last le put there, which is
        // what lets GravaArquivoPlano reuse one record for the whole file.
        l.cdContrato = t(4);
        l.dtVencimento = f(5).asDate();
        l.cdReferencia = t(6);
        l.vlFaturaCentavos = f(7).asLargeInt();
    }
    // The whole row: the instalment's fields and the rest.
    void le(LinhaCarnePlano &l) const
    {
        leParcela(l);
        l.idEmpresa = f(0).asInteger();
        l.idRegional = f(1).asInteger();
        l.nmFilial = f(2).asString();
        l.cdTelefones = f(3).asString();
        l.nmPessoa = f(8).asString();
        l.nmLogradouro = f(9).asString();
        l.nnEnderecoReside = f(10).asString();
        l.nmBairro = f(11).asString();
        l.dsComplementoReside = f(12).asString();
        l.nmCidade = f(13).asString();
        l.sgEstado = f(14).asString();
        l.cdCEP = f(15).asString();
        l.dsServicos = f(16).asString();
        l.dtAdesao = f(17).asDate();
    }
    QString nmArquivo() const { return f(18).asString(); }
private:
    static constexpr int N = 19;
    db::Field f(int i) const { return m_q.field(m_col[i]); }
    QString t(int i) const { return textoDaColunaAtual(m_q, m_col[i]); }
    // A reference, so each read follows the query's current row and next() changes what the reader
    // returns.
    const db::Query &m_q;
    int m_col[N];
};

// Shared by the list and the file versions, so both work on the same rows in the same order.
void abrePlano(db::Query &q, int idArquivo)
{
    q.setSQL(SqlLinhasPlano());
    q.bind(QStringLiteral("idArquivo"), idArquivo);
    q.open();
}

} // namespace

QList<LinhaCarnePlano> LeLinhasPlano(int idArquivo, QString *nmArquivo, db::Connection *c)
{
    db::Query q(conexao(c));
    abrePlano(q, idArquivo);
    const LeitorPlano leitor(q);
    QList<LinhaCarnePlano> linhas;
    linhas.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        LinhaCarnePlano l;
        leitor.le(l);
        // Set from the rows, so with no invoice the caller's string stays untouched.
        if (nmArquivo)
            *nmArquivo = leitor.nmArquivo();
        linhas.append(l);
    }
    return linhas;
}

QString SqlLinhasBradesco()
{
    // In SQL a null joined with || makes the whole text null, so coalesce keeps an address that
    // lacks its number or complement. Services are gathered into one text per contract in a
    // lateral subquery, since a plain join would repeat the boleto for each service; "on true"
    // keeps contracts without services. The contract and the invoice's reference get aliases that
    // set them apart from the columns of B.*.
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

namespace {

// A row of the Bradesco query into its record, the columns found once for every row.
class LeitorBradesco {
public:
    explicit LeitorBradesco(const db::Query &q) : m_q(q)
    {
        // As in LeitorPlano, the reads below go by position in this list: 0 is the contract, 24
        // the due date, 30 the amount in cents and 31 the file's name. N must match the 32 names.
        static const char *const nomes[] = {
            "cdContratoNumero", "nmCedente", "cdCNPJCedente", "dsAgenciaCodCedente", "cdEspecieDoc", "cdAceite",
            "cdCarteira", "cdEspecie", "dsLocalPagamento", "dsEnderecoCedente", "nmFilial", "dsServicos", "nmSacado",
            "cdCPFSacado", "dsEndereco1", "nmBairroSacado", "nmCidadeSacado", "cdCEPSacado", "cdUFSacado",
            "dsInstrucoes1", "dsInstrucoes2", "dsInstrucoes3", "dsInstrucoes4", "dsInstrucoes5", "dtVencimento",
            "nnDocumento", "dsNossoNumero", "cdReferenciaFatura", "dsLinhaDigitavel", "cdCodBarras",
            "vlDocumentoCentavos", "nmArquivo"};
        for (int i = 0; i < N; ++i)
            m_col[i] = colunaDe(q, nomes[i]);
    }
    // What the instalment record ("3") takes, read for every row.
    void leParcela(LinhaBoletoBradesco &l) const
    {
        // Refreshes the seven fields that record "3" takes and leaves the others as the last le
        // set them.
        l.cdContrato = t(0);
        l.dtVencimento = m_q.field(m_col[24]).asDate();
        l.nnDocumento = t(25);
        l.dsNossoNumero = t(26);
        l.cdReferencia = t(27);
        l.dsLinhaDigitavel = t(28);
        l.cdCodBarras = t(29);
        l.vlDocumentoCentavos = m_q.field(m_col[30]).asLargeInt();
    }
    // The whole row: the instalment's fields and the rest.
    void le(LinhaBoletoBradesco &l) const
    {
        leParcela(l);
        l.nmCedente = t(1);
        l.cdCNPJCedente = t(2);
        l.dsAgenciaCodCedente = t(3);
        l.cdEspecieDoc = t(4);
        l.cdAceite = t(5);
        l.cdCarteira = t(6);
        l.cdEspecie = t(7);
        l.dsLocalPagamento = t(8);
        l.dsEnderecoCedente = t(9);
        l.nmFilial = t(10);
        l.dsServicos = t(11);
        l.nmSacado = t(12);
        l.cdCPFSacado = t(13);
        l.dsEndereco1 = t(14);
        l.nmBairroSacado = t(15);
        l.nmCidadeSacado = t(16);
        l.cdCEPSacado = t(17);
        l.cdUFSacado = t(18);
        l.dsInstrucoes1 = t(19);
        l.dsInstrucoes2 = t(20);
        l.dsInstrucoes3 = t(21);
        l.dsInstrucoes4 = t(22);
        l.dsInstrucoes5 = t(23);
    }
    QString nmArquivo() const { return t(31); }
private:
    static constexpr int N = 32;
    QString t(int i) const { return textoDaColunaAtual(m_q, m_col[i]); }
    const db::Query &m_q;
    int m_col[N];
};

void abreBradesco(db::Query &q, int idArquivo)
{
    q.setSQL(SqlLinhasBradesco());
    q.bind(QStringLiteral("idArquivo"), idArquivo);
    q.open();
}

} // namespace

QList<LinhaBoletoBradesco> LeLinhasBradesco(int idArquivo, QString *nmArquivo, db::Connection *c)
{
    db::Query q(conexao(c));
    abreBradesco(q, idArquivo);
    const LeitorBradesco leitor(q);
    QList<LinhaBoletoBradesco> linhas;
    linhas.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        LinhaBoletoBradesco l;
        leitor.le(l);
        // Assigned while rows are read, so an empty result leaves the caller's string as it was.
        if (nmArquivo)
            *nmArquivo = leitor.nmArquivo();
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
    // The six names travel as one parameter, the text of a PostgreSQL array with each name in
    // double quotes, which the query casts to varchar[].
    q.bind(QStringLiteral("nomes"), QStringLiteral("{\"") + nomes.join(QStringLiteral("\",\"")) + QStringLiteral("\"}"));
    q.bind(QStringLiteral("idEmpresa"), idEmpresa);
    q.open();
    // Six positions exist from the start, so a message without a parameter stays empty and the
    // others keep their places.
    QStringList mensagens(6);
    for (q.first(); !q.eof(); q.next()) {
        // The position of the name gives the position of the message: "CARNÊ - Mensagem 3" goes to
        // index 2. Rows come by idParametro, so of two with the same name the later one wins.
        const int i = nomes.indexOf(q.fieldByName(QStringLiteral("nmParametro")).asString());
        if (i >= 0)
            mensagens[i] = q.fieldByName(QStringLiteral("vlTexto")).asString().trimmed();
    }
    return mensagens;
}

// Each row is turned into its lines and written as it is read: neither the rows nor the lines are held.
bool GravaArquivoPlano(int idArquivo, const QString &pasta, const MesesSemValor *semValor, db::Connection *c)
{
    db::Query q(conexao(c));
    abrePlano(q, idArquivo);
    // Tested before the file writer is created, so nothing is started for a booklet file with no
    // unpaid invoice.
    if (q.isEmpty())
        return false;
    const LeitorPlano leitor(q);
    q.first();
    LinhaCarnePlano l;
    // The first row is read whole ahead of the loop because its company selects the messages,
    // which MontaPlano needs when it is built.
    leitor.le(l);
    const QString nome = leitor.nmArquivo();
    const QStringList mensagens = MensagensDoCarne(l.idEmpresa, c);
    GravadorDeArquivo arquivo(pasta, nome);
    MontaPlano monta(nome, mensagens, semValor, [&arquivo](const QString &s) { arquivo.linha(s); });
    // Starts at the row where first() left the cursor, so the first invoice is read again here and
    // not skipped.
    for (; !q.eof(); q.next()) {
        leitor.leParcela(l);
        // The function passed in rewrites the same l that linha holds by reference, so the header
        // and "03" see the completed row. Most rows need just the four instalment fields, which
        // spares reading the others.
        monta.linha(l, [&] { leitor.le(l); });
    }
    monta.fim();
    // Reached only after every line went out; an exception on the way skips it.
    arquivo.conclui();
    return true;
}

bool GravaArquivoBradesco(int idArquivo, const QString &pasta, const QDate &hoje, db::Connection *c)
{
    db::Query q(conexao(c));
    abreBradesco(q, idArquivo);
    if (q.isEmpty())
        return false;
    const LeitorBradesco leitor(q);
    q.first();
    const QString nome = leitor.nmArquivo();
    GravadorDeArquivo arquivo(pasta, nome);
    MontaBradesco monta(nome, hoje, [&arquivo](const QString &s) { arquivo.linha(s); });
    // The contract's records ("1", "2") take the whole row, read on its first instalment only.
    LinhaBoletoBradesco l;
    QString anterior;
    // The flag makes the first row complete even if its contract code is blank and equals the
    // empty anterior.
    for (bool primeira = true; !q.eof(); q.next(), primeira = false) {
        leitor.leParcela(l);
        QString contrato = l.cdContrato.trimmed();
        // Must be the same test as in MontaBradesco::linha. If that one saw a new contract where
        // this did not, records "1" and "2" would print the previous contract's data.
        if (primeira || contrato != anterior)
            leitor.le(l);
        anterior = std::move(contrato);
        monta.linha(l);
    }
    monta.fim();
    arquivo.conclui();
    return true;
}

} // namespace booklets
